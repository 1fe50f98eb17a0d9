#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box trigger, turned and scaled with its transform.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    /// Edge lengths in local units.
    glm::vec3 size() const { return boxSize; }
    /// Sets the edge lengths; negative or non-finite ones log an error and become 0.
    void setSize(glm::vec3 size);

protected:
    void fillVolume(TriggerVolume& volume, glm::vec3 scale) const override;

private:
    glm::vec3 boxSize{1.f};
};

}  // namespace engine
