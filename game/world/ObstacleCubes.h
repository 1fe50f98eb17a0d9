#pragma once

#include "engine/core/ObjectRef.h"
#include "game/world/Obstacle.h"
#include "game/world/ObstacleCubePart.h"

#include <vector>

/// A ring of 16 cube slots of which a pattern slides out of the wall, one after another or together.
class ObstacleCubes : public Obstacle {
public:
    /// The slots in order 0 to 15 (set in the template), so that pattern numbers address the right cubes.
    std::vector<engine::ObjectRef<ObstacleCubePart>> _cubeList;
    /// Seconds between two cubes of a clockwise or counter-clockwise appearance.
    float DelayBetweenCubeAppearance = 0.05f;
    /// Seconds a cube takes to slide out.
    float DurationCubeAppearance = 0.75f;

protected:
    void OnInit() override;
    void OnShow() override;
};
