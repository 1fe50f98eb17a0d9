/*
 * Keeps a box's edge lengths finite and non-negative, and hands them on as scaled half sizes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

void BoxCollider::setSize(glm::vec3 size) {
    for (int axis = 0; axis < 3; ++axis) {
        // Axes are judged separately: (2, -1, 3) is stored as (2, 0, 3).
        if (std::isfinite(size[axis]) && size[axis] >= 0.f) continue;
        Log::error("BoxCollider on \"{}\": edge {} along axis {} is not a size; using 0", gameObject().name(),
                   size[axis], axis);
        size[axis] = 0.f;
    }
    boxSize = size;
}

void BoxCollider::fillVolume(TriggerVolume& volume, glm::vec3 scale) const {
    // An edge of 3 at scale 2 gives 3.
    volume.halfExtents = boxSize * scale * 0.5f;
}

}  // namespace engine
