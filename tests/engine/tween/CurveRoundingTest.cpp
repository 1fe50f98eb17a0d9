#include "engine/core/Log.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

TEST(AnimationCurve, DefaultLeaderboardCurveFromScoreToRank) {
    const AnimationCurve rank = AnimationCurve::easeInOut(0.f, 5000.f, 15000.f, 8.f);
    struct Row {
        float score, value;
    };
    // At 1500 the progress is 0.1, and 3 * 0.01 - 2 * 0.001 = 0.028, so the value is 5000 - 4992 *
    // 0.028 = 4860.224. Scores outside 0 to 15000 hold the nearest end value.
    for (Row r : {Row{-100.f, 5000.f}, Row{0.f, 5000.f}, Row{1500.f, 4860.224f}, Row{3750.f, 4220.f},
                  Row{7500.f, 2504.f}, Row{11250.f, 788.f}, Row{15000.f, 8.f}, Row{15001.f, 8.f}, Row{1e9f, 8.f}}) {
        EXPECT_NEAR(rank.evaluate(r.score), r.value, 2e-3) << r.score;
    }
    EXPECT_EQ(roundHalfToEven(rank.evaluate(7500.f)), 2504);
    // NaN has no place between the keys and yields the first key's value.
    EXPECT_EQ(rank.evaluate(std::numeric_limits<float>::quiet_NaN()), 5000.f);
}

TEST(AnimationCurve, HermiteKeysTangentsAndConstructors) {
    // Unit tangents at both ends of a unit segment make the cubic a straight line.
    const AnimationCurve straight(
        {Keyframe{1.f, 1.f, 1.f, 0.f}, Keyframe{0.f, 0.f, 0.f, 1.f}});  // sorted on the way in
    for (float t : {0.1f, 0.37f, 0.5f, 0.9f}) EXPECT_NEAR(straight.evaluate(t), t, 1e-6) << t;
    // A steep out-tangent lifts the segment past the next key before it settles there.
    const AnimationCurve bump({Keyframe{0.f, 0.f, 0.f, 4.f}, Keyframe{1.f, 1.f, 0.f, 0.f}});
    // At 0.5 the flat-tangent cubic gives 0.5 and the out-tangent weighs t * (1 - t)^2 = 0.125, so
    // the value is already 1. At 0.7 it is 0.784 + 0.252 = 1.036, above the last key.
    EXPECT_NEAR(bump.evaluate(0.5f), 0.5f + 0.125f * 4.f, 1e-6);
    EXPECT_NEAR(bump.evaluate(0.7f), 0.784f + 0.063f * 4.f, 1e-5);
    const AnimationCurve line = AnimationCurve::linear(2.f, 10.f, 4.f, 0.f);
    EXPECT_NEAR(line.evaluate(3.f), 5.f, 1e-5);
    EXPECT_NEAR(line.evaluate(3.5f), 2.5f, 1e-5);
    EXPECT_EQ(line.evaluate(5.f), 0.f);
    // Equal start and end times collapse to one key that keeps the first value, 7, so no segment
    // of zero width is left to divide by.
    const AnimationCurve flat = AnimationCurve::easeInOut(3.f, 7.f, 3.f, 9.f);
    EXPECT_EQ(flat.keys().size(), 1u);
    EXPECT_EQ(flat.evaluate(100.f), 7.f);
    EXPECT_EQ(AnimationCurve().evaluate(1.f), 0.f);
    // The capture has to exist before the constructor runs, because the key with the infinite time
    // is dropped and logged there.
    LogCapture log;
    AnimationCurve withBadKey({Keyframe{0.f, 1.f}, Keyframe{std::numeric_limits<float>::infinity(), 2.f}});
    EXPECT_EQ(withBadKey.keys().size(), 1u);
    EXPECT_EQ(log.count(LogLevel::Error, "non-finite"), 1);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Row {
        double value;
        int rounded;
    };
    for (Row r :
         {Row{0.5, 0}, Row{1.5, 2}, Row{2.5, 2}, Row{3.5, 4}, Row{10.5, 10}, Row{11.5, 12}, Row{-0.5, 0}, Row{-2.5, -2},
          Row{2.4999, 2}, Row{2.5001, 3}, Row{-3.7, -4}, Row{4999.5, 5000}, Row{1e12, INT_MAX}, Row{-1e12, INT_MIN}}) {
        EXPECT_EQ(roundHalfToEven(r.value), r.rounded) << r.value;
    }
    // A rounding mode left changed by other code does not leak in (where the mode can change at all: WebAssembly
    // has one).
    const int mode = std::fegetround();
    if (std::fesetround(FE_UPWARD) == 0 && std::fegetround() == FE_UPWARD) {
        EXPECT_EQ(roundHalfToEven(2.5), 2);
        EXPECT_EQ(std::fegetround(), FE_UPWARD);
        std::fesetround(mode);
    }
}

}  // namespace
