/*
 * Maps tween progress to an eased fraction and turns ease names into enum values. evaluateEase()
 * settles both ends first, so the formulas in its switch only see progress strictly between 0 and
 * 1. The polynomial and bounce families share small helpers, while the others are written out in
 * their cases. Nothing here keeps state; the name table is a constant that easeFromName() scans.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// In-out halves its curve's height, so it needs a larger constant to overshoot as far: both InBack
// and InOutBack dip to about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas with the same steepness, each moved to its own centre and raised so that
// neighbours meet at 1. The second has its centre at 1.5/d and its edges 0.5/d away, where n *
// 0.25/d² + 0.75 = 1. For p = 0.5 it gives 0.0156 + 0.75 = 0.7656. The order of the tests matters,
// since each one assumes the earlier ranges are ruled out.
float outBounce(float p) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (p < 1.f / d) return n * p * p;
    if (p < 2.f / d) {
        p -= 1.5f / d;
        return n * p * p + 0.75f;
    }
    if (p < 2.5f / d) {
        p -= 2.25f / d;
        return n * p * p + 0.9375f;
    }
    p -= 2.625f / d;
    return n * p * p + 0.984375f;
}

float powi(float base, int exponent) {
    float r = 1.f;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}

// In / out / in-out of the polynomial family: in(p) = p^k.
float polyIn(float p, int k) { return powi(p, k); }
// The in curve turned half a circle about (0.5, 0.5): fast first, slow at the end.
float polyOut(float p, int k) { return 1.f - powi(1.f - p, k); }
// Each half is the power curve squeezed to half width and half height, and they join at 0.5. With
// k = 2, p = 0.25 gives 0.5 * 0.25 = 0.125 and p = 0.75 gives 1 - 0.125 = 0.875.
float polyInOut(float p, int k) {
    if (p < 0.5f) return 0.5f * powi(2.f * p, k);
    return 1.f - 0.5f * powi(2.f - 2.f * p, k);
}

// Names are stored without the "Ease" prefix, which easeFromName() strips before comparing. A new
// enumerator needs a row here as well as a case in evaluateEase(), and the array size must grow
// with it.
constexpr std::array<std::pair<std::string_view, Ease>, 32> kNames{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce}, {"Default", Ease::Default},
}};

}  // namespace

float evaluateEase(Ease ease, float p) {
    // These two exits make the ends exact where a formula misses them: InExpo tends to 2^-10,
    // about 0.001, near 0 rather than to 0. They also keep the square roots of the circular cases
    // from getting negative arguments.
    if (!(p > 0.f)) return 0.f;  // also catches NaN
    if (p >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return p;
        case Ease::InSine:
            return 1.f - std::cos(p * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(p * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(kPi * p));
        case Ease::InQuad:
            return polyIn(p, 2);
        case Ease::Default:
        case Ease::OutQuad:
            // Equal to 1 - (1 - p)², so p = 0.5 gives 0.75.
            return p * (2.f - p);
        case Ease::InOutQuad:
            return polyInOut(p, 2);
        case Ease::InCubic:
            return polyIn(p, 3);
        case Ease::OutCubic:
            return polyOut(p, 3);
        case Ease::InOutCubic:
            return polyInOut(p, 3);
        case Ease::InQuart:
            return polyIn(p, 4);
        case Ease::OutQuart:
            return polyOut(p, 4);
        case Ease::InOutQuart:
            return polyInOut(p, 4);
        case Ease::InQuint:
            return polyIn(p, 5);
        case Ease::OutQuint:
            return polyOut(p, 5);
        case Ease::InOutQuint:
            return polyInOut(p, 5);
        case Ease::InExpo:
            return std::exp2(10.f * (p - 1.f));
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * p);
        case Ease::InOutExpo:
            if (p < 0.5f) return 0.5f * std::exp2(20.f * p - 10.f);
            return 1.f - 0.5f * std::exp2(10.f - 20.f * p);
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - p * p);
        case Ease::OutCirc:
            return std::sqrt(1.f - (p - 1.f) * (p - 1.f));
        case Ease::InOutCirc:
            if (p < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * p * p));
            return 0.5f * (std::sqrt(1.f - (2.f - 2.f * p) * (2.f - 2.f * p)) + 1.f);
        case Ease::InBack:
            // Negative while p is below kBack / (kBack + 1), about 0.63, so the value first backs
            // away from its goal: p = 0.5 gives about -0.088. Callers must accept results outside
            // 0 to 1.
            return p * p * ((kBack + 1.f) * p - kBack);
        case Ease::OutBack: {
            const float w = p - 1.f;
            // Here w runs from -1 to 0, which mirrors InBack and overshoots above 1: p = 0.5 gives
            // about 1.088.
            return w * w * ((kBack + 1.f) * w + kBack) + 1.f;
        }
        case Ease::InOutBack: {
            const float u = 2.f * p;
            if (u < 1.f) return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
            const float w = u - 2.f;
            return 0.5f * (w * w * ((kBackInOut + 1.f) * w + kBackInOut) + 2.f);
        }
        // Elastic with amplitude 1 and period 0.3 (0.45 for in-out).
        case Ease::InElastic:
            return -std::exp2(10.f * p - 10.f) * std::sin((10.f * p - 10.75f) * (2.f * kPi / 3.f));
        case Ease::OutElastic:
            return std::exp2(-10.f * p) * std::sin((10.f * p - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
        case Ease::InOutElastic: {
            // The phase shift makes the sine -1 at p = 0.5, so both branches give 0.5 there and
            // the halves join without a jump.
            const float s = std::sin((20.f * p - 11.125f) * (2.f * kPi / 4.5f));
            if (p < 0.5f) return -0.5f * std::exp2(20.f * p - 10.f) * s;
            return 0.5f * std::exp2(10.f - 20.f * p) * s + 1.f;
        }
        case Ease::InBounce:
            return 1.f - outBounce(1.f - p);
        case Ease::OutBounce:
            return outBounce(p);
        case Ease::InOutBounce:
            // Each half runs the bounce on its own rescaled progress, reversed in the first half
            // so that the bounces grow towards the middle.
            if (p < 0.5f) return 0.5f * (1.f - outBounce(1.f - 2.f * p));
            return 0.5f * (1.f + outBounce(2.f * p - 1.f));
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number; it
    // is treated as linear.
    return p;
}

Ease easeFromName(std::string_view name, Ease fallback) {
    std::string_view bare = name;
    // One prefix is removed at most, and the match is then exact and case-sensitive. The warning
    // prints the name as it was given.
    if (bare.starts_with("Ease")) bare.remove_prefix(4);
    for (const auto& [text, ease] : kNames) {
        if (text == bare) return ease;
    }
    Log::warning("unknown ease name \"{}\"; using the fallback ease", name);
    return fallback;
}

}  // namespace engine
