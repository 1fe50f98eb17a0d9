#pragma once

#include "engine/core/Component.h"
#include "engine/physics/TriggerMath.h"

namespace engine {

class TriggerSystem;

/// A trigger volume. It takes part in contacts only while isActiveAndEnabled();
/// a new contact calls OnTriggerEnter on the components of both objects. The
/// volume follows the transform's world position, rotation and scale.
class Collider : public Component {
public:
    /// Which kind of volume this is.
    ColliderShape shape() const { return kind; }
    /// Offset of the volume's centre from the transform, in local units.
    glm::vec3 center() const { return localCenter; }
    void setCenter(glm::vec3 center) { localCenter = center; }

    /// The volume in world space at the transform's current pose.
    TriggerVolume worldVolume() const;
    /// The volume for a given local-to-world matrix of the transform.
    TriggerVolume volumeFor(const glm::mat4& localToWorld) const;

protected:
    explicit Collider(ColliderShape shape) : kind(shape) {}

    /// Fills in the shape's own sizes; `scale` is the world scale along each local axis.
    virtual void fillVolume(TriggerVolume& volume, glm::vec3 scale) const = 0;

    // Registration follows the active-and-enabled state; colliders are leaf
    // components, so these are not open to overriding.
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class TriggerSystem;

    ColliderShape kind;
    glm::vec3 localCenter{0.f};
    int registryIndex = -1;  // place in the trigger system's list while registered
};

}  // namespace engine
