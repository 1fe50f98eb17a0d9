/*
 * Validates the sizes of a ring sector and converts them to world units for the trigger math. The
 * setters log and replace bad values, so the stored radii keep 0 <= inner <= outer and fillVolume
 * needs no checks.
 */
#include "engine/physics/ArcCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

void ArcCollider::setRadii(float innerRadius, float outerRadius) {
    if (!std::isfinite(innerRadius) || innerRadius < 0.f) {
        Log::error("ArcCollider on \"{}\": inner radius {} is not a size; using 0", gameObject().name(), innerRadius);
        innerRadius = 0.f;
    }
    // Compared with the already corrected inner radius, so the order matters: (-1, 0.5) stores 0
    // and 0.5, while (3, 2) stores 3 and 3.
    if (!std::isfinite(outerRadius) || outerRadius < innerRadius) {
        Log::error("ArcCollider on \"{}\": outer radius {} is below the inner radius {}; using the inner radius",
                   gameObject().name(), outerRadius, innerRadius);
        outerRadius = innerRadius;
    }
    inner = innerRadius;
    outer = outerRadius;
}

void ArcCollider::setThickness(float thickness) {
    if (!std::isfinite(thickness) || thickness < 0.f) {
        Log::error("ArcCollider on \"{}\": thickness {} is not a size; using 0", gameObject().name(), thickness);
        thickness = 0.f;
    }
    depth = thickness;
}

void ArcCollider::setAngles(float startDegrees, float endDegrees) {
    // One bad angle discards both. Finite angles are stored as given and wrapped only in
    // setArcAngles.
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees)) {
        Log::error("ArcCollider on \"{}\": angles {} and {} are not finite; using a full ring", gameObject().name(),
                   startDegrees, endDegrees);
        startDegrees = 0.f;
        endDegrees = 360.f;
    }
    start = startDegrees;
    end = endDegrees;
}

void ArcCollider::fillVolume(TriggerVolume& volume, glm::vec3 scale) const {
    // The volume has no elliptical form, so x and y scales of 2 and 4 both count as 3.
    const float radial = 0.5f * (scale.x + scale.y);
    volume.innerRadius = inner * radial;
    volume.radius = outer * radial;
    volume.halfThickness = 0.5f * depth * scale.z;
    setArcAngles(volume, start, end);
}

}  // namespace engine
