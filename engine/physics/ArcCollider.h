#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A ring-sector trigger for ring walls: the part of a thick annulus in the
/// local xy plane between two angles, with its thickness along local z.
/// Angles are degrees from local +x towards +y; the arc runs counter-clockwise
/// from the start angle to the end angle, and equal angles make a full ring.
class ArcCollider : public Collider {
public:
    ArcCollider() : Collider(ColliderShape::Arc) {}

    float innerRadius() const { return inner; }
    float outerRadius() const { return outer; }
    /// Sets both radii (local units); a negative inner radius or an outer one below it logs an error and is clamped.
    void setRadii(float innerRadius, float outerRadius);

    float thickness() const { return depth; }
    /// Sets the thickness along local z; a negative or non-finite value logs an error and becomes 0.
    void setThickness(float thickness);

    float startAngle() const { return start; }
    float endAngle() const { return end; }
    /// Sets the covered angles in degrees; non-finite values log an error and make a full ring.
    void setAngles(float startDegrees, float endDegrees);

protected:
    /// Radii scale with the mean of the x and y scales, the thickness with the z scale.
    void fillVolume(TriggerVolume& volume, glm::vec3 scale) const override;

private:
    float inner = 0.f;
    float outer = 1.f;
    float depth = 0.5f;
    float start = 0.f;
    float end = 360.f;
};

}  // namespace engine
