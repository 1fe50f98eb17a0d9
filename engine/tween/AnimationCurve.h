#pragma once

#include <vector>

namespace engine {

/// One key of an AnimationCurve: value at a time, with the slopes (value per
/// unit of time) arriving at and leaving the key.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

/// A curve of cubic Hermite segments between keys, clamped to the first and
/// last key outside them. Evaluation is pure and allocates nothing.
class AnimationCurve {
public:
    /// An empty curve; it evaluates to 0.
    AnimationCurve() = default;
    /// A curve through `keys`; they are sorted by time (keys with non-finite
    /// times are dropped with an error line).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Two keys with flat tangents: v0 + (v1 − v0)(3s² − 2s³). Equal times give
    /// one constant key at (t0, v0).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    /// Two keys joined by a straight line (inner tangents the slope, outer 0).
    /// Equal times give one constant key at (t0, v0).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);

    /// The curve's value at `time`; the first or last key's value outside them.
    float evaluate(float time) const;
    /// Adds a key, keeping the keys sorted by time; returns its index (−1 when refused).
    int addKey(Keyframe key);
    /// The keys, sorted by time.
    const std::vector<Keyframe>& keys() const { return keyList; }

private:
    std::vector<Keyframe> keyList;
};

}  // namespace engine
