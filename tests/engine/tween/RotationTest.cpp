/*
 * Checks how far and which way rotation tweens turn. The plain tweens write to a vector, which
 * shows the unwrapped angles the setter receives; the obstacle test goes through a Transform,
 * whose readings are compared on the circle. Expected paths are computed from the start angle and
 * a signed sweep, so a turn the wrong way round fails even if it ends on the right angle.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

using RotationTest = EngineTest;

/// Distance between two angles on the circle, in degrees.
float angleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

TEST_F(RotationTest, EndAnglesByMode) {
    struct Case {
        float from, to;
        RotateMode mode;
        float delta;  // turned by the end
    };
    // Signs follow from the normalised start. From -90, read as 270, to 30 the plain difference is
    // -240, which Beyond360 keeps and Shortest turns into +120. An exact half turn, 270 to 90,
    // stays at -180 in both modes. Add takes the given angle as the turn itself.
    const std::vector<Case> cases = {
        {150.f, 30.f, RotateMode::Shortest, -120.f}, {150.f, 30.f, RotateMode::Beyond360, -120.f},
        {-90.f, 30.f, RotateMode::Shortest, 120.f},  {-90.f, 30.f, RotateMode::Beyond360, -240.f},
        {30.f, -90.f, RotateMode::Shortest, -120.f}, {30.f, -90.f, RotateMode::Beyond360, -120.f},
        {10.f, 350.f, RotateMode::Shortest, -20.f},  {10.f, 350.f, RotateMode::Beyond360, 340.f},
        {0.f, 720.f, RotateMode::Shortest, 0.f},     {0.f, 720.f, RotateMode::Beyond360, 720.f},
        {-90.f, 90.f, RotateMode::Shortest, -180.f}, {-90.f, 90.f, RotateMode::Beyond360, -180.f},
        {100.f, -250.f, RotateMode::Add, -250.f},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        glm::vec3 angles(0.f, 0.f, c.from);
        std::vector<float> seen;
        Tween::rotate(
            nullptr, [&angles] { return angles; },
            [&](glm::vec3 a) {
                angles = a;
                seen.push_back(a.z);
            },
            glm::vec3(0.f, 0.f, c.to), 1.f, c.mode)
            .setEase(Ease::Linear);
        step(4, 0.25f);
        // The start is read normalised to [0, 360) and the path is linear in between.
        float start = std::fmod(c.from, 360.f);
        // The remainder keeps the sign of its input, so -90 stays negative until a full turn is
        // added, giving 270.
        if (start < 0.f) start += 360.f;
        // One setter call per frame is required before the samples are indexed: seen[1] is the
        // halfway point and seen[3] the end.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_NEAR(seen[1], start + c.delta * 0.5f, 1e-4) << c.from << " -> " << c.to;
        // The angle is not wrapped on the way out: -90 to 30 by the shortest way ends at 270 + 120
        // = 390.
        EXPECT_NEAR(seen[3], start + c.delta, 1e-4) << c.from << " -> " << c.to;
    }
}

TEST_F(RotationTest, ObstacleTurnsFollowTheirPath) {
    struct Case {
        const char* name;
        float start, end, duration;
        int loops;
        float sweep;  // signed degrees of one leg
    };
    // The obstacle's container is set to its start angle and turned about z
    // with the default ease and the shortest-path mode.
    const std::vector<Case> cases = {
        {"one time from below", 150.f, 30.f, 1.f, 1, -120.f}, {"one time from above", -90.f, 30.f, 1.f, 1, 120.f},
        {"continuous", 80.f, -40.f, 5.f, 1, -120.f},          {"continuous at base 0", -120.f, 0.f, 5.f, 1, 120.f},
        {"yoyo from -80", -80.f, 80.f, 4.f, -1, 160.f},       {"yoyo from +80", 80.f, -80.f, 4.f, -1, -160.f},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        Transform& container = GameObject::create("container").transform();
        container.setLocalEulerAngles(glm::vec3(0.f, 0.f, c.start));
        tweenLocalRotation(container, glm::vec3(0.f, 0.f, c.end), c.duration).setLoops(c.loops, LoopType::Yoyo);
        // An eighth of a second is exact in binary, so the times computed here match the sum of
        // the frames and leg boundaries fall on a frame.
        const float dt = 0.125f;
        // Endless yoyos: two legs, there and back; single turns: past their end.
        const int frames = static_cast<int>(c.duration / dt) * (c.loops < 0 ? 2 : 1) + (c.loops < 0 ? 0 : 4);
        for (int i = 1; i <= frames; ++i) {
            step(1, dt);
            const float t = dt * static_cast<float>(i);
            float local = std::min(t / c.duration, 1.f);
            if (c.loops < 0) {
                const int leg = static_cast<int>(t / c.duration);
                local = t / c.duration - static_cast<float>(leg);
                // A return leg runs the same eased path backwards. At 5 s of a 4 s yoyo the leg is
                // 1 and the local time 0.25 becomes 0.75.
                if (leg % 2 == 1) local = 1.f - local;
            }
            // The product local * (2 - local) is OutQuad. Halfway through the turn from 150 to 30
            // it is 0.75, so the angle is 150 - 90 = 60.
            const float expected = c.start + c.sweep * local * (2.f - local);
            EXPECT_LT(angleGap(container.localEulerAngles().z, expected), 1e-2f) << c.name << " at " << t;
            EXPECT_LT(angleGap(container.localEulerAngles().x, 0.f), 1e-2f) << c.name;
        }
        // After two legs the yoyo is back at its start, while a single turn rests on its end.
        EXPECT_LT(angleGap(container.localEulerAngles().z, c.loops < 0 ? c.start : c.end), 1e-2f) << c.name;
    }
}

TEST_F(RotationTest, RelativeRotationAddsToTheStart) {
    glm::vec3 angles(0.f, 0.f, 350.f);
    Tween::rotate(
        nullptr, [&angles] { return angles; }, [&angles](glm::vec3 a) { angles = a; }, glm::vec3(0.f, 0.f, 30.f), 1.f)
        .setRelative();
    step(4, 0.25f);
    // The given 30 is added to 350 and not wrapped to 20. Read as an absolute target, the shortest
    // turn would have ended at 390.
    EXPECT_NEAR(angles.z, 380.f, 1e-4);
}

}  // namespace
