/*
 * Makes square textures for skins from colour formulas over u and v. Each public function checks
 * its arguments and passes fill a formula, which fill wraps in a recipe that computes the pixels.
 * The patterns end in the phase they began with, so they repeat without a seam.
 */
#include "engine/render/SkinPattern.h"

#include "engine/core/Log.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace engine::skins {
namespace {

// The picture is made when first drawn or read, not here: most skins of a run are never shown.
TexturePtr fill(std::string name, int size, std::function<glm::vec4(float u, float v)> colorAt) {
    size = std::clamp(size, 2, 2048);
    // Holds copies of everything it needs, because it can run long after the call that made it has
    // returned.
    auto recipe = [size, colorAt = std::move(colorAt)] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
        std::size_t i = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples pixel centres, so a size of 2 reads 0.25 and 0.75. The clamp keeps the
                // conversion to bytes within 0..255.
                const glm::vec4 c = glm::clamp(colorAt((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                                       (static_cast<float>(y) + 0.5f) / static_cast<float>(size)),
                                               0.f, 1.f);
                for (int k = 0; k < 4; ++k) px[i++] = static_cast<std::uint8_t>(std::lround(c[k] * 255.f));
            }
        return px;
    };
    return std::make_shared<Texture>(std::move(name), size, size, TextureFormat::Rgba8, std::move(recipe));
}

// 0 in the first half of each period, 1 in the second, with smooth edges of
// `softness` (fraction of a period) at both transitions.
float band(float t, float softness) {
    const float f = t - std::floor(t);
    // The lower limit keeps the smoothstep edges apart, as equal ones would divide by zero; the
    // upper one stops neighbouring transitions from overlapping.
    const float s = std::clamp(softness, 1e-4f, 0.25f);
    // The falling edge straddles the period's end: the second term covers the half before it and
    // the last term the half after it. Both sides give 0.5 there, so periods join smoothly.
    return glm::smoothstep(0.5f - s, 0.5f + s, f) - glm::smoothstep(1.f - s, 1.f + s, f) +
           (1.f - glm::smoothstep(-s, s, f));
}

}  // namespace

TexturePtr stripes(glm::vec4 a, glm::vec4 b, int count, Direction direction, float softness, int size) {
    if (count < 1) {
        Log::error("skins::stripes: count {} must be at least 1; using 1", count);
        count = 1;
    }
    return fill("Stripes", size, [=](float u, float v) {
        const float t = (direction == Direction::Along ? u : v) * static_cast<float>(count);
        return glm::mix(a, b, band(t, softness));
    });
}

TexturePtr checks(glm::vec4 a, glm::vec4 b, int columns, int rows, float softness, int size) {
    // Rounds odd counts up, 5 to 6, because a period of band covers two columns and half a period
    // would break the pattern at the wrap.
    columns = std::max(2, columns + columns % 2);
    rows = std::max(2, rows + rows % 2);
    return fill("Checks", size, [=](float u, float v) {
        const float x = band(u * static_cast<float>(columns) * 0.5f, softness);
        const float y = band(v * static_cast<float>(rows) * 0.5f, softness);
        // Equal bands give `a` and different ones `b`; on an edge, x = 0.5 gives 0.5 whatever y
        // is.
        return glm::mix(a, b, x + y - 2.f * x * y);  // soft exclusive or
    });
}

TexturePtr gradient(glm::vec4 a, glm::vec4 b, Direction direction, int size) {
    return fill("Gradient", size, [=](float u, float v) {
        const float t = direction == Direction::Along ? u : v;
        // The cosine goes from `a` at 0 to `b` at 0.5 and back to `a` at 1.
        return glm::mix(a, b, 0.5f - 0.5f * std::cos(t * glm::two_pi<float>()));
    });
}

}  // namespace engine::skins
