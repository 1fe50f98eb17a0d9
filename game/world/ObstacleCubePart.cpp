/*
 * Parks a cube at its hidden height at set-up and later slides it to its visible height, while its
 * trigger volume reports to the obstacle given at set-up.
 */
#include "game/world/ObstacleCubePart.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/world/Obstacle.h"
#include "game/world/ObstacleTriggerArea.h"

void ObstacleCubePart::Init(Obstacle& obstacle, glm::vec4 color) {
    if (_mesh) _mesh->material().color = color;
    if (_triggerArea) _triggerArea->AssignPlayerTriggerArea(&obstacle);
    if (_container) _container->setLocalPosition({0.f, _positionHidden, 0.f});
}

// The object is active as soon as this is called, so during the delay the cube waits at its hidden
// height.
void ObstacleCubePart::Show(float delay, float duration) {
    gameObject().setActive(true);
    if (_container)
        engine::tweenLocalPositionY(*_container, _positionVisible, duration)
            .setDelay(delay)
            .setEase(engine::Ease::OutQuart);
}

void ObstacleCubePart::Hide() { gameObject().setActive(false); }
