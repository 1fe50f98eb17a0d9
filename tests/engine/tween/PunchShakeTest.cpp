/*
 * Samples punch and shake tweens at chosen moments and compares the path with the segments it
 * should be made of. A helper converts absolute times to frame steps, so expectations can be
 * written per segment. Random shake directions cannot be predicted, so those checks use lengths,
 * midpoints and exact zeros instead of positions. A recurring rule is that the last segment
 * returns to the base exactly, without a residue.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

using PunchShakeTest = EngineTest;

/// Steps the frame loop to each absolute time in `times` and samples `read` there.
template <typename Read>
auto sampleAt(const std::vector<double>& times, Read read) {
    std::vector<decltype(read())> values;
    double now = 0.0;
    for (double t : times) {
        FrameLoop::Step(static_cast<float>(t - now));
        // Keeping the listed time, not a sum of float steps, stops rounding in one difference from
        // entering the next.
        now = t;
        values.push_back(read());
    }
    return values;
}

TEST_F(PunchShakeTest, LabelPunchSwingsOutAndBackToItsBase) {
    for (Ease ease : {Ease::Default, Ease::InOutBack}) {  // each swing is OutQuad whatever the ease
        FrameLoop::shutdown();
        Transform& label = GameObject::create("label").transform();
        punchScale(label, glm::vec3(1.25f), 0.25f, 10, 1.f).setEase(ease);
        // The punch has two segments, of 1/12 s and 2/12 s. The first is half done at 1/24 s,
        // where OutQuad gives 0.75 and the scale is 1 + 1.25 * 0.75 = 1.9375. At 0.125 s the
        // second is a quarter done: 2.25 - 1.25 * 0.4375 = 1.703125.
        const std::vector<double> times = {1.0 / 24, 1.0 / 12, 0.125, 0.1875, 0.25};
        const std::vector<float> expected = {1.9375f, 2.25f, 1.703125f, 1.175781f, 1.f};
        const auto values = sampleAt(times, [&label] { return label.localScale(); });
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(values[i].x, expected[i], 1e-4) << "t " << times[i];
            EXPECT_EQ(values[i].x, values[i].z);
        }
        EXPECT_EQ(label.localScale(), glm::vec3(1.f));  // exactly the base
    }
}

TEST_F(PunchShakeTest, LongPunchShrinksAndElasticityScalesTheBackSwings) {
    for (float elasticity : {1.f, 0.f}) {
        FrameLoop::shutdown();
        Transform& t = GameObject::create("box").transform();
        t.setLocalPosition(glm::vec3(3.f, -2.f, 7.5f));
        punchPosition(t, glm::vec3(0.f, 1.f, 0.f), 1.f, 10, elasticity);
        // Segment i lasts (i + 1) / 55 s; sample at each segment's end.
        std::vector<double> ends;
        double end = 0.0;
        for (int i = 0; i < 10; ++i) ends.push_back(end += (i + 1) / 55.0);
        // The running sum of fractions may miss 1 by a rounding error, and the final sample has to
        // reach the end of the tween.
        ends.back() = 1.0;
        const auto values = sampleAt(ends, [&t] { return t.localPosition(); });
        // The swing loses a tenth of its strength per segment and changes sign, and the last
        // target is the base itself.
        const std::vector<float> targets = {1.f, -0.9f, 0.8f, -0.7f, 0.6f, -0.5f, 0.4f, -0.3f, 0.2f, 0.f};
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Elasticity applies to swings against the punch direction: with 0 the second target
            // is -0.9 * 0, so y stops at -2 and never goes below it.
            const float target = targets[i] < 0.f ? targets[i] * elasticity : targets[i];
            EXPECT_NEAR(values[i].y, -2.f + target, 1e-4) << "segment " << i << " elasticity " << elasticity;
            EXPECT_EQ(values[i].x, 3.f);
        }
        EXPECT_EQ(t.localPosition(), glm::vec3(3.f, -2.f, 7.5f));
    }
}

TEST_F(PunchShakeTest, PunchRotationEndsOnItsStartAngles) {
    Transform& t = GameObject::create("gate").transform();
    t.setLocalEulerAngles(glm::vec3(0.f, 0.f, 45.f));
    // The angles are read back, not assumed to be 45, so later readings are compared with one
    // taken through the same getter.
    const glm::vec3 before = t.localEulerAngles();
    punchRotation(t, glm::vec3(0.f, 0.f, 30.f), 0.5f, 12, 0.5f);
    // At 0.375 s of 0.5 s the gate is still visibly turned. The next two frames go past the end,
    // to 0.625 s.
    step(3, 0.125f);
    EXPECT_GT(std::fabs(t.localEulerAngles().z - before.z), 1.f);
    step(2, 0.125f);
    EXPECT_NEAR(t.localEulerAngles().z, before.z, 1e-4);
}

TEST_F(PunchShakeTest, CameraShakeStructure) {
    Transform& camera = GameObject::create("camera").transform();
    const glm::vec3 base(0.f, 4.f, -10.f);
    camera.setLocalPosition(base);
    // 0.3 s, 0.6 on each axis, vibrato 50, randomness 90, no fade-out.
    shakePosition(camera, 0.3f, glm::vec3(0.6f), 50, 90.f, false, false).setEase(Ease::OutQuad);
    std::vector<double> times;
    // The shake has 15 segments of 0.02 s. Samples come in pairs, so values[2 * i] is the middle
    // of segment i and values[2 * i + 1] its end.
    for (int i = 1; i <= 15; ++i) {
        times.push_back(0.02 * i - 0.01);  // middle of segment i - 1
        times.push_back(0.02 * i);         // its end
    }
    const auto values = sampleAt(times, [&camera] { return camera.localPosition(); });
    glm::vec3 previous = base;
    for (int i = 0; i < 15; ++i) {
        const glm::vec3 middle = values[2 * i];
        // On a straight, evenly timed segment the middle is the mean of both ends. OutQuad would
        // already be three quarters of the way there.
        const glm::vec3 end = values[2 * i + 1];
        // Segments are linear whatever ease the caller set.
        EXPECT_NEAR(glm::length(middle - (previous + end) * 0.5f), 0.f, 1e-4) << "segment " << i;
        // The last segment is left out because it leads back to the base and not to an offset of
        // full strength.
        if (i < 14) {
            EXPECT_NEAR(glm::length(end - base), std::sqrt(3.f) * 0.6f, 1e-4) << "segment " << i;
        }
        previous = end;
    }
    // Thirty float steps can add up to slightly less than 0.3 s, so one more frame makes sure the
    // tween finishes.
    step(1, 0.01f);  // the update that reaches the end
    EXPECT_EQ(camera.localPosition(), base);
}

TEST_F(PunchShakeTest, ShakeTurnsAxisLimitsFadeAndSnapping) {
    // Runs one shake over a local vector and returns it after each of `count` equal steps. The
    // getter and setter refer to that local, so the loop is shut down before a later block steps
    // it again.
    auto offsets = [](float duration, auto shake, int count) {
        glm::vec3 value(0.f);
        shake([&value] { return value; }, [&value](glm::vec3 v) { value = v; });
        std::vector<glm::vec3> seen;
        const float segment = duration / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            FrameLoop::Step(segment);
            seen.push_back(value);
        }
        return seen;
    };
    // Without randomness every offset is the previous one turned half a turn.
    const auto turning = offsets(
        1.f, [](auto get, auto set) { Tween::shake(nullptr, get, set, 1.f, 2.f, 10, 0.f, false, false); }, 10);
    // Opposite offsets of equal length cancel, so neighbours sum to zero. The tenth sample is the
    // return to rest and is checked separately.
    for (int i = 1; i < 9; ++i) EXPECT_NEAR(glm::length(turning[i] + turning[i - 1]), 0.f, 1e-4) << i;
    EXPECT_NEAR(glm::length(turning[0]), 2.f, 1e-4);
    EXPECT_EQ(turning[9], glm::vec3(0.f));

    // A strength with zero y and z shakes along x only.
    FrameLoop::shutdown();
    const auto alongX = offsets(
        1.f,
        [](auto get, auto set) {
            Tween::shake(nullptr, get, set, 1.f, glm::vec3(1.f, 0.f, 0.f), 10, 90.f, false, false);
        },
        10);
    // With one axis left, a random turn can at most flip the sign, so the size stays 1 and the
    // other components stay exactly 0.
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(std::fabs(alongX[i].x), 1.f, 1e-4) << i;
        EXPECT_EQ(alongX[i].y, 0.f);
        EXPECT_EQ(alongX[i].z, 0.f);
    }

    // Fading out: each offset is shorter by strength / n and the segments grow.
    FrameLoop::shutdown();
    glm::vec3 value(0.f);
    Tween::shake(
        nullptr, [&value] { return value; }, [&value](glm::vec3 v) { value = v; }, 1.f, 1.f, 4, 90.f, false, true);
    // The four segments last 1, 2, 3 and 4 tenths of a second. The offsets at their ends are 1,
    // 0.75 and 0.5 long, then zero.
    const std::vector<double> ends = {0.1, 0.3, 0.6, 1.0};
    const auto faded = sampleAt(ends, [&value] { return value; });
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(faded[i]), 1.f - 0.25f * i, 1e-4) << i;
    EXPECT_EQ(faded[3], glm::vec3(0.f));

    // Snapping rounds every component to a whole number.
    FrameLoop::shutdown();
    const auto snapped = offsets(
        1.f, [](auto get, auto set) { Tween::shake(nullptr, get, set, 1.f, 5.f, 10, 90.f, true, false); }, 20);
    // Twenty samples over ten segments include the middles, so snapping has to hold along the way
    // and not just at the segment ends.
    for (const glm::vec3& v : snapped) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], std::nearbyint(v[k]));
    }
}

}  // namespace
