/*
 * Validates a sphere's radius, scales it to world units, and re-registers the sphere when it
 * switches between moving and resting.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::error("SphereCollider on \"{}\": radius {} is not a size; using 0", gameObject().name(), radius);
        radius = 0.f;
    }
    sphereRadius = radius;
}

void SphereCollider::setMoving(bool moving) {
    if (moving == isMoving) return;
    // Taken out before the flag changes and added back afterwards, only if active.
    TriggerSystem::remove(*this);
    isMoving = moving;
    // Forgets the old path start, so a stale position is not swept from.
    hasSweepStart = false;
    if (isActiveAndEnabled()) TriggerSystem::add(*this);
}

void SphereCollider::fillVolume(TriggerVolume& volume, glm::vec3 scale) const {
    volume.radius = sphereRadius * std::max({scale.x, scale.y, scale.z});
}

}  // namespace engine
