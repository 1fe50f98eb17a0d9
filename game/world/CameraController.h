#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/flow/SingletonMB.h"

/// Shakes the game camera when the ball dies. The camera follows the ball through the scene hierarchy.
class CameraController : public Pelkin::Pattern::SingletonMB<CameraController> {
public:
    /// The game camera (set in the scene).
    engine::ObjectRef<engine::Camera> Camera;

    /// A short, strong position shake; a shake still running is dropped first.
    void ShakeImpact();
    /// The running shake, if any.
    const engine::Tween& ImpactShakeTween() const { return _impactShakeTween; }

private:
    engine::Tween _impactShakeTween;
};
