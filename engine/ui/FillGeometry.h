#pragma once

#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

/// How a filled image reveals itself as its amount grows.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: Left or Right; vertical: Bottom or Top;
/// radial: the side its sweep starts from.
enum class FillOrigin { Bottom, Right, Top, Left };

/// The triangles covering the filled part of a rectangle, in its own space.
struct FillTriangles {
    std::array<std::array<glm::vec2, 3>, 8> triangles{};
    int count = 0;
};

/// The part of `rect` a fill of `amount` (0..1) covers. Radial fills sweep
/// around the centre, clockwise or not, starting at the middle of the origin side.
FillTriangles fillTriangles(const UiRect& rect, FillMethod method, FillOrigin origin, float amount, bool clockwise);

}  // namespace engine
