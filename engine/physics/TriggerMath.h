#pragma once

// Pure geometry of trigger contacts: distances from a point to each volume and
// the first contact of a moving sphere. No engine state; the trigger system and
// the tests call these directly.

#include <glm/glm.hpp>

#include <optional>

namespace engine {

/// Kinds of trigger volume.
enum class ColliderShape { Sphere, Box, Arc };

/// A trigger volume in world space at one instant, as the contact tests see it.
struct TriggerVolume {
    ColliderShape shape = ColliderShape::Sphere;
    /// World position of the volume's centre.
    glm::vec3 center{0.f};
    /// World directions of the volume's local x, y and z axes (unit length).
    glm::mat3 axes{1.f};
    /// Box: half the size along each local axis, in world units.
    glm::vec3 halfExtents{0.f};
    /// Sphere: radius. Arc: outer radius.
    float radius = 0.f;
    /// Arc: inner radius (0 for a solid sector).
    float innerRadius = 0.f;
    /// Arc: half the thickness along the local z axis.
    float halfThickness = 0.f;
    /// Arc: angle covered, in radians, counter-clockwise (towards +y) from the start; 2π or more is a full ring.
    float span = 0.f;
    /// Arc: local xy direction of the start and of the end angle.
    glm::vec2 startDirection{1.f, 0.f};
    glm::vec2 endDirection{1.f, 0.f};

    /// Radius of a sphere about `center` that holds the whole volume.
    float boundingRadius() const;
};

/// Builds an arc volume's angles from degrees; equal angles (mod 360) make a full ring.
void setArcAngles(TriggerVolume& volume, float startDegrees, float endDegrees);

/// Euclidean distance from `point` to the volume; 0 inside it.
float distanceTo(const TriggerVolume& volume, glm::vec3 point);

/// Whether a sphere at `center` with `radius` touches the volume.
bool sphereTouches(const TriggerVolume& volume, glm::vec3 center, float radius);

/// The first point of the straight path `from` → `to` at which a sphere of
/// `radius` touches the volume, as a fraction of the path in [0, 1], or none.
/// Conservative advancement on the exact distance: the sphere never skips a
/// volume; a contact whose overlapping stretch of path is shorter than the
/// larger of 2% of the radius and 1/256 of the path may go unseen, and the
/// reported fraction is early by at most that much.
std::optional<float> firstContact(const TriggerVolume& volume, glm::vec3 from, glm::vec3 to, float radius);

/// Distance from `point` to the segment `from` → `to`.
float distanceToSegment(glm::vec3 point, glm::vec3 from, glm::vec3 to);

}  // namespace engine
