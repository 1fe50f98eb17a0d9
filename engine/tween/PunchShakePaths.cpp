/*
 * Fills a tween node with the path of a punch or shake: offsets in pathTargets and the time each
 * is reached in pathEnds. The two lists must have the same length, n from segmentCount(), because
 * entry i of one belongs to entry i of the other. A punch swings back and forth along one
 * direction, while a shake picks random directions.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

// The swing paths of punches and shakes: a list of offsets and the times they are reached, which the
// tween then walks like any other path. Both end on a zero offset, so the value ends where it started.

namespace engine::detail {
namespace {

constexpr int kMaxPathSegments = 1000;

glm::vec3 clampLength(glm::vec3 v, float maxLength) {
    const float length = glm::length(v);
    if (length > maxLength && length > 0.f) return v * (maxLength / length);
    return v;
}

// Truncates vibrato * duration, so vibrato 10 over 0.5 gives 5 segments. At least 2 are needed,
// one swing out and one back to zero; the cap bounds the size of the path.
int segmentCount(int vibrato, float duration) {
    const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    if (n > kMaxPathSegments) {
        Log::warning("punch or shake with {} swings capped at {}", n, kMaxPathSegments);
        return kMaxPathSegments;
    }
    return n;
}

// Segment i lasts duration × (i + 1) / (n (n + 1) / 2): later swings are longer.
void growingSegments(TweenNode& node, int n, float duration) {
    // For n = 4 the total is 10, so a duration of 1 gives ends at 0.1, 0.3, 0.6 and 1. The last
    // end is then overwritten with the duration itself, as the rounded sum may miss it.
    const double total = n * (n + 1) / 2.0;
    double end = 0.0;
    for (int i = 0; i < n; ++i) {
        end += duration * (i + 1) / total;
        node.pathEnds.push_back(static_cast<float>(end));
    }
    node.pathEnds.back() = duration;
}

}  // namespace

void checkDuration(float& duration) {
    // The negated comparison also catches NaN. The caller's variable is corrected in place.
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        Log::warning("tween duration {} is not a finite non-negative number; using 0", duration);
        duration = 0.f;
    }
}

void buildPunch(std::uint32_t slot, glm::vec3 direction, float duration, int vibrato, float elasticity) {
    TweenNode& node = TweenEngine::node(slot);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    const int n = segmentCount(vibrato, duration);
    const float strength = glm::length(direction);
    const float decay = strength / static_cast<float>(n);
    node.pathTargets.push_back(direction);
    // Odd steps swing backwards and are scaled by elasticity. With length 1, n = 5 and elasticity
    // 0.5, the signed lengths are 1, -0.4, 0.6, -0.2 and 0. Elasticity 0 makes the backward swings
    // stop at the start value.
    for (int i = 1; i < n - 1; ++i) {
        const float s = strength - static_cast<float>(i) * decay;
        node.pathTargets.push_back(i % 2 ? -clampLength(direction, s * elasticity) : clampLength(direction, s));
    }
    node.pathTargets.push_back(glm::vec3(0.f));
    growingSegments(node, n, duration);
}

void buildShake(std::uint32_t slot, float duration, glm::vec3 strength, bool vectorStrength, int vibrato,
                float randomness, bool fadeOut) {
    TweenNode& node = TweenEngine::node(slot);
    const int n = segmentCount(vibrato, duration);
    float magnitude = vectorStrength ? glm::length(strength) : strength.x;
    const float decay = magnitude / static_cast<float>(n);
    if (fadeOut) {
        growingSegments(node, n, duration);
    } else {
        for (int i = 0; i < n; ++i)
            node.pathEnds.push_back(duration * static_cast<float>(i + 1) / static_cast<float>(n));
        node.pathEnds.back() = duration;
    }
    constexpr float toRadians = 3.14159265358979f / 180.f;
    float angle = Random::range(0.f, 360.f);
    for (int i = 0; i < n - 1; ++i) {
        // Turning by about 180 degrees sends each swing roughly opposite the one before, with
        // randomness as the spread.
        if (i > 0) angle = angle - 180.f + Random::range(-randomness, randomness);
        glm::vec3 v(magnitude * std::cos(angle * toRadians), magnitude * std::sin(angle * toRadians), 0.f);
        const float turn = Random::range(-randomness, randomness) * toRadians;
        // Rotates the flat vector about the y axis to give it depth. Its length is kept because z
        // was still 0.
        v = glm::vec3(v.x * std::cos(turn), v.y, -v.x * std::sin(turn));
        if (vectorStrength) {
            // Each axis is limited by its own strength, then the vector is stretched back to the
            // full magnitude. Strength (1, 0, 0) thus shakes along x only. A vector limited to
            // nothing stays zero instead of dividing by zero.
            v = glm::vec3(clampLength(v, strength.x).x, clampLength(v, strength.y).y, clampLength(v, strength.z).z);
            const float length = glm::length(v);
            v = length > 0.f ? v * (magnitude / length) : glm::vec3(0.f);
            if (fadeOut) {
                // Reduced after v is computed, so the first swing has full size. The axis limits
                // shrink along with the magnitude.
                magnitude -= decay;
                strength = clampLength(strength, magnitude);
            }
        } else if (fadeOut) {
            magnitude -= decay;
        }
        node.pathTargets.push_back(v);
    }
    node.pathTargets.push_back(glm::vec3(0.f));
}

}  // namespace engine::detail
