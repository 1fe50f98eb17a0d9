/*
 * Keeps a list of keyframes sorted by time and samples it with cubic Hermite interpolation. The
 * constructor and both factories feed keys through addKey(), which refuses non-finite times and
 * inserts in order. evaluate() relies on that order for its binary search and for clamping at both
 * ends.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    keyList.reserve(keys.size());
    for (const Keyframe& key : keys) addKey(key);
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.f, 0.f}});
    return AnimationCurve({Keyframe{t0, v0, 0.f, 0.f}, Keyframe{t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.f, 0.f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.f, slope}, Keyframe{t1, v1, slope, 0.f}});
}

// Equal times are allowed: the new key goes after the ones already there. Between the end keys
// this makes a jump, and evaluating at exactly that time starts from the key added last.
int AnimationCurve::addKey(Keyframe key) {
    if (!std::isfinite(key.time)) {
        Log::error("animation curve key with a non-finite time was dropped");
        return -1;
    }
    const auto at = std::upper_bound(keyList.begin(), keyList.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(keyList.insert(at, key) - keyList.begin());
}

float AnimationCurve::evaluate(float time) const {
    if (keyList.empty()) return 0.f;
    if (!(time > keyList.front().time)) return keyList.front().value;  // NaN clamps to the start too
    if (time >= keyList.back().time) return keyList.back().value;
    const auto next =
        std::upper_bound(keyList.begin(), keyList.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are per unit of time but s runs from 0 to 1, so they are scaled by the segment
    // length. linear(0, 0, 2, 4) has slope 2, so m0 = m1 = 4 and time 1 gives 0.5 - 0.5 + 2 = 2.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    // Infinite tangents mean a step, as authored curves use them.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    return (2.f * s3 - 3.f * s2 + 1.f) * k0.value + (s3 - 2.f * s2 + s) * m0 + (-2.f * s3 + 3.f * s2) * k1.value +
           (s3 - s2) * m1;
}

}  // namespace engine
