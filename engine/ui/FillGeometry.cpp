/*
 * Cuts the filled part of a rectangle into triangles, with y pointing up. Straight fills shrink
 * the rectangle from one side and emit a quad. A radial fill turns its amount into a sweep angle,
 * cuts that sweep at the rectangle's corners and emits one triangle from the centre per piece.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void addQuad(FillTriangles& out, glm::vec2 min, glm::vec2 max) {
    out.triangles[static_cast<std::size_t>(out.count++)] = {min, glm::vec2(min.x, max.y), max};
    out.triangles[static_cast<std::size_t>(out.count++)] = {min, max, glm::vec2(max.x, min.y)};
}

// Where a ray from the centre at `degrees` leaves the rectangle.
glm::vec2 boundaryPoint(glm::vec2 center, glm::vec2 half, float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 dir(std::cos(r), std::sin(r));
    // The smaller of the distances to the vertical and the horizontal edges is where the ray
    // leaves first. A direction almost parallel to an edge pair gets a huge distance, which avoids
    // dividing by zero and lets the other axis decide.
    const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return center + dir * std::min(sx, sy);
}

float wrap360(float degrees) {
    // fmod keeps the sign of its input, so -135 stays -135 and needs the extra turn to become 225.
    float w = std::fmod(degrees, 360.f);
    return w < 0.f ? w + 360.f : w;
}

}  // namespace

FillTriangles fillTriangles(const UiRect& rect, FillMethod method, FillOrigin origin, float amount, bool clockwise) {
    FillTriangles out;
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return out;
    glm::vec2 min = rect.min(), max = rect.max();
    if (method == FillMethod::Horizontal) {
        const float w = rect.width * amount;
        if (origin == FillOrigin::Right)
            min.x = max.x - w;
        else
            max.x = min.x + w;
        addQuad(out, min, max);
        return out;
    }
    if (method == FillMethod::Vertical) {
        const float h = rect.height * amount;
        if (origin == FillOrigin::Top)
            min.y = max.y - h;
        else
            max.y = min.y + h;
        addQuad(out, min, max);
        return out;
    }
    const glm::vec2 center = rect.center();
    const glm::vec2 half = rect.size() * 0.5f;
    // A complete sweep is the whole rectangle, so two triangles replace the five that the wedge
    // path would make.
    if (amount >= 1.f) {
        addQuad(out, min, max);
        return out;
    }
    float start = -90.f;
    if (origin == FillOrigin::Right)
        start = 0.f;
    else if (origin == FillOrigin::Top)
        start = 90.f;
    else if (origin == FillOrigin::Left)
        start = 180.f;
    // Angles grow counter-clockwise, hence the negative step for clockwise fills.
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * 360.f;
    // Split the sweep at the corners so each wedge stays on one edge, where
    // the triangle (centre, a, b) covers it exactly.
    const float cornerAngle = glm::degrees(std::atan2(half.y, half.x));
    const std::array<float, 4> corners{cornerAngle, 180.f - cornerAngle, 180.f + cornerAngle, 360.f - cornerAngle};
    // Room for the start, four corners and the end; six cuts make at most five triangles, within
    // the eight FillTriangles holds.
    std::array<float, 6> cuts{};
    int n = 0;
    cuts[static_cast<std::size_t>(n++)] = 0.f;
    for (float c : corners) {
        // The corner's distance along the sweep. For a square filled clockwise from the bottom
        // (start -90), the corners 45, 135, 225 and 315 lie at 225, 135, 45 and 315; a half fill
        // sweeps 180 and keeps 135 and 45. The small margin drops cuts that would give empty
        // wedges.
        const float along = wrap360(dir * (c - start));
        if (along > 1e-4f && along < sweep - 1e-4f) cuts[static_cast<std::size_t>(n++)] = along;
    }
    // Clockwise sweeps meet the corners out of order. Index 0 holds the start and stays put.
    for (int i = 2; i < n; ++i)  // at most four corners: insertion sort
        for (int j = i; j > 1 && cuts[static_cast<std::size_t>(j - 1)] > cuts[static_cast<std::size_t>(j)]; --j)
            std::swap(cuts[static_cast<std::size_t>(j - 1)], cuts[static_cast<std::size_t>(j)]);
    cuts[static_cast<std::size_t>(n++)] = sweep;
    for (int i = 0; i + 1 < n; ++i) {
        const glm::vec2 a = boundaryPoint(center, half, start + dir * cuts[static_cast<std::size_t>(i)]);
        const glm::vec2 b = boundaryPoint(center, half, start + dir * cuts[static_cast<std::size_t>(i + 1)]);
        out.triangles[static_cast<std::size_t>(out.count++)] = {center, a, b};
    }
    return out;
}

}  // namespace engine
