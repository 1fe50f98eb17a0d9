#pragma once

#include "engine/core/Component.h"

#include <vector>

class FinishLineMultiplier;
class Obstacle;
class PlayerController;

/// Steers the ball every frame towards the way through the next obstacle, then towards the next gate: the
/// automation runner's and the whole-level tests' player. It turns the ball directly, so it plays a perfect run.
class Autopilot : public engine::Component {
protected:
    void Update() override;

private:
    static void Steer(PlayerController& player, float angle);
    /// A ring's opening is at its container's angle; a cube obstacle's way through is the lowered slot with the
    /// most lowered neighbours, the nearest one on a tie.
    static float TargetAngle(const Obstacle& obstacle, float current);

    std::vector<FinishLineMultiplier*> gates;
};
