/*
 * Compares the engine's float easing with independent double-precision formulas, then with a few
 * fixed values and with the lookup by name. The main test walks a table that pairs an ease with a
 * callable, samples both at inner points, and checks the ends separately for exact equality. The
 * helpers above it build the callables for the power and bounce families, from which the in, out
 * and in-out variants follow by mirroring.
 */
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

// Four parabolas of equal steepness meet at height 1, because 7.5625 equals 2.75 squared: at p = 1
// / 2.75 the first gives 1 and the second 0.25 + 0.75. The added constants are the lowest points
// of the later arcs. For p = 0.5 the second arc applies: 7.5625 * 0.04545^2 + 0.75 = 0.765625.
double outBounce(double p) {
    const double n = 7.5625;
    const double d = 2.75;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) return n * (p - 1.5 / d) * (p - 1.5 / d) + 0.75;
    if (p < 2.5 / d) return n * (p - 2.25 / d) * (p - 2.25 / d) + 0.9375;
    return n * (p - 2.625 / d) * (p - 2.625 / d) + 0.984375;
}

// The polynomial families written as their textbook closed forms.
std::function<double(double)> in(int k) {
    // The exponent is captured by value, since the returned callable outlives the parameter.
    return [k](double p) { return std::pow(p, k); };
}
// Mirrors the in form through the centre: out(p) = 1 - in(1 - p). With k = 2 and p = 0.25 that is
// 1 - 0.5625 = 0.4375.
std::function<double(double)> out(int k) {
    return [k](double p) { return 1 - std::pow(1 - p, k); };
}
// The factor 2^(k - 1) makes the first half reach exactly 0.5 at p = 0.5, where the second half
// takes over. For k = 3 and p = 0.25 the result is 4 * 0.015625 = 0.0625.
std::function<double(double)> inOut(int k) {
    return [k](double p) { return p < 0.5 ? std::pow(2, k - 1) * std::pow(p, k) : 1 - std::pow(-2 * p + 2, k) / 2; };
}

// One row of the comparison table: the ease under test and the formula it has to reproduce.
struct ClosedForm {
    Ease ease;
    std::function<double(double)> f;
};

TEST(Ease, EveryEaseMatchesItsClosedForm) {
    // The in-out form uses a larger overshoot constant, about 2.595, because its swing is squeezed
    // into half the range.
    const double c2 = kBack * 1.525;
    // One sine period spans 3 units of p * 10, which is 0.3 of the progress. The in-out constant
    // below gives 4.5 units of p * 20, or 0.225.
    const double c4 = 2 * kPi / 3;
    const double c5 = 2 * kPi / 4.5;
    const std::vector<ClosedForm> table = {
        {Ease::Linear, [](double p) { return p; }},
        {Ease::InSine, [](double p) { return 1 - std::cos(p * kPi / 2); }},
        {Ease::OutSine, [](double p) { return std::sin(p * kPi / 2); }},
        {Ease::InOutSine, [](double p) { return -(std::cos(kPi * p) - 1) / 2; }},
        {Ease::InQuad, in(2)},
        {Ease::OutQuad, out(2)},
        {Ease::InOutQuad, inOut(2)},
        {Ease::InCubic, in(3)},
        {Ease::OutCubic, out(3)},
        {Ease::InOutCubic, inOut(3)},
        {Ease::InQuart, in(4)},
        {Ease::OutQuart, out(4)},
        {Ease::InOutQuart, inOut(4)},
        {Ease::InQuint, in(5)},
        {Ease::OutQuint, out(5)},
        {Ease::InOutQuint, inOut(5)},
        {Ease::InExpo, [](double p) { return std::pow(2, 10 * p - 10); }},
        {Ease::OutExpo, [](double p) { return 1 - std::pow(2, -10 * p); }},
        {Ease::InOutExpo,
         [](double p) { return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2; }},
        {Ease::InCirc, [](double p) { return 1 - std::sqrt(1 - p * p); }},
        {Ease::OutCirc, [](double p) { return std::sqrt(1 - (p - 1) * (p - 1)); }},
        {Ease::InOutCirc,
         [](double p) {
             return p < 0.5 ? (1 - std::sqrt(1 - 4 * p * p)) / 2 : (std::sqrt(1 - std::pow(-2 * p + 2, 2)) + 1) / 2;
         }},
        {Ease::InBack, [](double p) { return (kBack + 1) * p * p * p - kBack * p * p; }},
        {Ease::OutBack, [](double p) { return 1 + (kBack + 1) * std::pow(p - 1, 3) + kBack * std::pow(p - 1, 2); }},
        {Ease::InOutBack,
         [c2](double p) {
             // The cubic works on 2 * p, so the result is halved to fill the lower half of the
             // range. The second branch is the same shape mirrored and lifted.
             return p < 0.5 ? (std::pow(2 * p, 2) * ((c2 + 1) * 2 * p - c2)) / 2
                            : (std::pow(2 * p - 2, 2) * ((c2 + 1) * (p * 2 - 2) + c2) + 2) / 2;
         }},
        {Ease::InElastic, [c4](double p) { return -std::pow(2, 10 * p - 10) * std::sin((p * 10 - 10.75) * c4); }},
        {Ease::OutElastic, [c4](double p) { return std::pow(2, -10 * p) * std::sin((p * 10 - 0.75) * c4) + 1; }},
        {Ease::InOutElastic,
         [c5](double p) {
             return p < 0.5 ? -(std::pow(2, 20 * p - 10) * std::sin((20 * p - 11.125) * c5)) / 2
                            : (std::pow(2, -20 * p + 10) * std::sin((20 * p - 11.125) * c5)) / 2 + 1;
         }},
        {Ease::InBounce, [](double p) { return 1 - outBounce(1 - p); }},
        {Ease::OutBounce, outBounce},
        {Ease::InOutBounce,
         [](double p) { return p < 0.5 ? (1 - outBounce(1 - 2 * p)) / 2 : (1 + outBounce(2 * p - 1)) / 2; }},
    };
    for (const ClosedForm& c : table) {
        // The samples stay strictly inside the range because some formulas miss the ends: InExpo
        // at p = 0 gives 2^-10, about 0.00098, not 0. The value 0.5 lands on the branch change of
        // the in-out forms. The tolerance allows for float arithmetic in the engine against double
        // here.
        for (double p : {0.05, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.97}) {
            EXPECT_NEAR(evaluateEase(c.ease, static_cast<float>(p)), c.f(p), 2e-5)
                << "ease " << static_cast<int>(c.ease) << " at " << p;
        }
        // The ends are exact, so a finished tween sits on its end value.
        EXPECT_EQ(evaluateEase(c.ease, 0.f), 0.f) << static_cast<int>(c.ease);
        EXPECT_EQ(evaluateEase(c.ease, 1.f), 1.f) << static_cast<int>(c.ease);
        // Progress outside the range is clamped before the ease applies, so even the overshooting
        // eases return exactly 0 or 1 here.
        EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.f) << static_cast<int>(c.ease);
        EXPECT_EQ(evaluateEase(c.ease, 1.5f), 1.f) << static_cast<int>(c.ease);
    }
}

TEST(Ease, PublishedValuesAndTheDefault) {
    struct Row {
        Ease ease;
        float p;
        float value;
    };
    // Fixed numbers guard against an error shared by the engine and the formulas above. For
    // InOutBack at 0.25 the value is 0.25 * (3.5949 * 0.5 - 2.5949) / 2 = -0.09968, and 0.75
    // mirrors it to 1.09968. The last row ties Default to OutQuad, which gives 0.75 at the middle.
    for (Row r : {Row{Ease::OutQuad, 0.25f, 0.4375f}, Row{Ease::OutQuad, 0.75f, 0.9375f},
                  Row{Ease::OutQuart, 0.25f, 0.683594f}, Row{Ease::OutQuart, 0.75f, 0.996094f},
                  Row{Ease::InOutSine, 0.25f, 0.146447f}, Row{Ease::InOutSine, 0.75f, 0.853553f},
                  Row{Ease::InOutBack, 0.1f, -0.037519f}, Row{Ease::InOutBack, 0.25f, -0.099682f},
                  Row{Ease::InOutBack, 0.5f, 0.5f}, Row{Ease::InOutBack, 0.75f, 1.099682f},
                  Row{Ease::InOutBack, 0.9f, 1.037519f}, Row{Ease::Default, 0.5f, 0.75f}}) {
        EXPECT_NEAR(evaluateEase(r.ease, r.p), r.value, 1e-6) << static_cast<int>(r.ease) << " at " << r.p;
    }
}

TEST(Ease, NamesAsAuthoredDataWritesThem) {
    // The leading "Ease" is optional in a name.
    EXPECT_EQ(easeFromName("EaseOutQuad"), Ease::OutQuad);
    EXPECT_EQ(easeFromName("OutQuart"), Ease::OutQuart);
    EXPECT_EQ(easeFromName("InOutBack"), Ease::InOutBack);
    EXPECT_EQ(easeFromName("Linear"), Ease::Linear);
    LogCapture log;
    // An unknown name returns the caller's fallback and logs one warning that contains the name,
    // so bad data can be found.
    EXPECT_EQ(easeFromName("Wobbly", Ease::Linear), Ease::Linear);
    EXPECT_EQ(log.count(LogLevel::Warning, "Wobbly"), 1);
}

}  // namespace
