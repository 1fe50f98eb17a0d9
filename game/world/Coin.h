#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

/// A coin on the tube wall. Touching it adds one coin to the level's gain and hides it; the trigger volume
/// sits under `Visual`, so a taken coin stops touching the ball.
class Coin : public engine::Component {
public:
    /// Turned about the tube axis to put the coin at its angle.
    engine::ObjectRef<engine::GameObject> Container;
    /// The visible coin, inside `Container`.
    engine::ObjectRef<engine::GameObject> Visual;

    /// Puts the coin at `angle` degrees about the tube axis (world rotation).
    void SetAngle(float angle);
    /// Collects the coin.
    void OnPlayerTouch();
};
