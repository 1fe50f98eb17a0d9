/*
 * Turns the object each frame by speed times frame time, about its own local axis because the turn
 * multiplies on the right; a near-zero axis leaves it still.
 */
#include "game/shop/ui/RotateObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Pelkin::Shop::UI {

void RotateObject::Update() {
    if (glm::length(rotateAxis) < 0.00001f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(speed * engine::Time::deltaTime()), glm::normalize(rotateAxis));
    transform().setLocalRotation(transform().localRotation() * turn);
}

}  // namespace Pelkin::Shop::UI
