#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere trigger. A moving sphere (the ball) is swept each frame along the
/// straight path from where it was at the previous contact step to where it is
/// now, and tested against every resting collider.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    /// Radius in local units; the world radius uses the largest axis scale.
    float radius() const { return sphereRadius; }
    /// Sets the radius; a negative or non-finite value logs an error and becomes 0.
    void setRadius(float radius);

    /// Whether this sphere is swept against resting colliders (true) or is one of them (false).
    bool moving() const { return isMoving; }
    void setMoving(bool moving);

    /// After a teleport: the next step tests the sphere where it is, without a path.
    void restartSweep() { hasSweepStart = false; }

protected:
    void fillVolume(TriggerVolume& volume, glm::vec3 scale) const override;

private:
    friend class TriggerSystem;

    float sphereRadius = 0.5f;
    bool isMoving = false;
    bool hasSweepStart = false;
    glm::vec3 sweepStart{0.f};
};

}  // namespace engine
