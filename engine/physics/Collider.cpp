/*
 * Builds a collider's world volume from its matrix, leaving the sizes to the derived shape, and
 * ties registration to enabling and disabling.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/TriggerSystem.h"

namespace engine {

TriggerVolume Collider::worldVolume() const { return volumeFor(transform().localToWorldMatrix()); }

TriggerVolume Collider::volumeFor(const glm::mat4& world) const {
    TriggerVolume volume;
    volume.shape = kind;
    volume.center = glm::vec3(world * glm::vec4(localCenter, 1.f));
    glm::vec3 scale;
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(world[axis]);
        // A length is never negative, so mirroring shows up in the axis direction and not in the
        // scale.
        scale[axis] = glm::length(column);
        // A zero scale flattens the volume; keep a valid axis so the frame stays orthonormal.
        volume.axes[axis] = scale[axis] > 0.f ? column / scale[axis] : glm::vec3(glm::mat3(1.f)[axis]);
    }
    // Called last because it needs the finished scale.
    fillVolume(volume, scale);
    return volume;
}

void Collider::OnEnable() { TriggerSystem::add(*this); }

void Collider::OnDisable() { TriggerSystem::remove(*this); }

}  // namespace engine
