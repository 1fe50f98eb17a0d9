#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Obstacle.h"

/// A solid ring wall with an opening: grows in from 1.3 times its size when it shows itself, then turns.
class ObstacleCircular : public Obstacle {
public:
    /// Renderer of the ring; its object holds the ring's trigger volumes.
    engine::ObjectRef<engine::MeshRenderer> _mesh;

protected:
    void OnInit() override;
    void OnShow() override;
};
