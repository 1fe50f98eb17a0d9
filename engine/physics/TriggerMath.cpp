/*
 * Measures how far a point is from a sphere, box or arc, and uses that to find where a moving
 * sphere first touches one. distanceTo brings the point into the volume's local frame;
 * sphereTouches and firstContact both build on it and count an exact touch as contact.
 */
#include "engine/physics/TriggerMath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kMaxAdvances = 300;  // each advance covers at least 1/256 of the path

// Positive when b lies counter-clockwise of a by less than half a turn.
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Only signs matter, so direction need not be unit length, and a point on the axis (zero vector)
// counts as inside. For a span from +x to +y, (1,1) passes both tests and (-1,1) fails the second.
bool insideSpan(const TriggerVolume& v, glm::vec2 direction) {
    if (v.span >= kTwoPi) return true;
    if (v.span <= kTwoPi * 0.5f)
        return cross2(v.startDirection, direction) >= 0.f && cross2(direction, v.endDirection) >= 0.f;
    // Wider than half a turn: inside unless strictly within the opening.
    return !(cross2(v.endDirection, direction) > 0.f && cross2(direction, v.startDirection) > 0.f);
}

// Treats the end face as a segment from the inner to the outer radius. With radii 2 and 4 along
// +x, the point (5,-1) is 1 beyond and 1 aside, giving 2. Left squared so the caller can add the z
// part before the root.
float faceDistanceSquared(const TriggerVolume& v, glm::vec2 local, glm::vec2 faceDirection) {
    const float along = glm::dot(local, faceDirection);
    const float across = cross2(faceDirection, local);
    const float radial = along - std::clamp(along, v.innerRadius, v.radius);
    return radial * radial + across * across;
}

float arcDistance(const TriggerVolume& v, glm::vec3 q) {
    const float dz = std::max(std::abs(q.z) - v.halfThickness, 0.f);
    const glm::vec2 planar(q.x, q.y);
    if (insideSpan(v, planar)) {
        // Within the angular span the nearest point lies in the same half-plane.
        const float rho = glm::length(planar);
        const float dr = rho < v.innerRadius ? v.innerRadius - rho : std::max(rho - v.radius, 0.f);
        return std::sqrt(dr * dr + dz * dz);
    }
    // Outside it the nearest point lies on one of the two end faces.
    const float face =
        std::min(faceDistanceSquared(v, planar, v.startDirection), faceDistanceSquared(v, planar, v.endDirection));
    return std::sqrt(face + dz * dz);
}

}  // namespace

// The farthest point is a corner of a box or the outer rim of an arc; half extents (1,2,2) give 3.
float TriggerVolume::boundingRadius() const {
    switch (shape) {
        case ColliderShape::Sphere:
            return radius;
        case ColliderShape::Box:
            return glm::length(halfExtents);
        case ColliderShape::Arc:
            return std::sqrt(radius * radius + halfThickness * halfThickness);
    }
    return 0.f;
}

void setArcAngles(TriggerVolume& volume, float startDegrees, float endDegrees) {
    // fmod keeps the sign, so 350 to 10 gives -340 and then 20; 0 to 360 gives 0 and then a full
    // 360.
    float span = std::fmod(endDegrees - startDegrees, 360.f);
    if (span <= 0.f) span += 360.f;
    const float start = glm::radians(startDegrees);
    const float end = start + glm::radians(span);
    volume.span = span >= 360.f ? kTwoPi : glm::radians(span);
    volume.startDirection = {std::cos(start), std::sin(start)};
    volume.endDirection = {std::cos(end), std::sin(end)};
}

float distanceTo(const TriggerVolume& v, glm::vec3 point) {
    // The transpose undoes the rotation only because the axes are unit length and perpendicular.
    const glm::vec3 q = glm::transpose(v.axes) * (point - v.center);
    switch (v.shape) {
        case ColliderShape::Sphere:
            return std::max(glm::length(q) - v.radius, 0.f);
        case ColliderShape::Box:
            // Axes on which the point is within the box contribute 0, so inside points give 0.
            return glm::length(glm::max(glm::abs(q) - v.halfExtents, glm::vec3(0.f)));
        case ColliderShape::Arc:
            return arcDistance(v, q);
    }
    return 0.f;
}

bool sphereTouches(const TriggerVolume& volume, glm::vec3 center, float radius) {
    return distanceTo(volume, center) <= radius;
}

std::optional<float> firstContact(const TriggerVolume& volume, glm::vec3 from, glm::vec3 to, float radius) {
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    // The floor keeps grazing paths (along a face, a hair away) from crawling.
    const float minAdvance = std::max(0.02f * radius, length / 256.f);
    float t = 0.f;
    for (int i = 0; i < kMaxAdvances; ++i) {
        // The gap is how far the sphere can surely travel without touching. For a path from x=0 to
        // x=20, radius 1, and a sphere volume of radius 1 at x=10, the first gap is 8, so t
        // becomes 0.4, where contact is found.
        const float gap = distanceTo(volume, from + path * t) - radius;
        if (gap <= 0.f) return t;
        // Checked after the gap, so the end point is tested too. It also stops a zero-length path
        // before the division below.
        if (t >= 1.f || length <= 0.f) return std::nullopt;
        t = std::min(1.f, t + std::max(gap, minAdvance) / length);
    }
    return std::nullopt;
}

float distanceToSegment(glm::vec3 point, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 path = to - from;
    const float lengthSquared = glm::dot(path, path);
    float t = 0.f;
    // Clamping picks the nearer end for points beyond the segment; a zero-length segment keeps t
    // at 0 and measures to from.
    if (lengthSquared > 0.f) t = std::clamp(glm::dot(point - from, path) / lengthSquared, 0.f, 1.f);
    return glm::length(point - (from + path * t));
}

}  // namespace engine
