/*
 * Shakes the position of the camera's transform for 0.3 seconds, holding one tween so that two
 * shakes never overlap.
 */
#include "game/world/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

void CameraController::ShakeImpact() {
    _impactShakeTween.kill(false);
    if (!Camera) return;
    _impactShakeTween = engine::shakePosition(Camera->transform(), 0.3f, glm::vec3(0.6f), 50, 90.f, false, false)
                            .setEase(engine::Ease::OutQuad);
}
