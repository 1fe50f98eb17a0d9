#include "EngineTest.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

/// A property holder shaped like the UI widgets: a member getter and setter.
struct Gauge : Component {
    float level = 0.f;
    int writes = 0;
    float value() const { return level; }
    void setValue(float v) {
        level = v;
        ++writes;
    }
};

Gauge& gauge() { return GameObject::create("gauge").addComponent<Gauge>(); }

/// Callback counts of one tween.
struct Calls {
    int start = 0, update = 0, stepComplete = 0, complete = 0, kill = 0;
};

Tween counted(Tween t, Calls& c) {
    return t.OnStart([&c] { ++c.start; })
        .OnUpdate([&c] { ++c.update; })
        .OnStepComplete([&c] { ++c.stepComplete; })
        .OnComplete([&c] { ++c.complete; })
        .OnKill([&c] { ++c.kill; });
}

using TweenTest = EngineTest;

TEST_F(TweenTest, DelayHoldsEverythingAndItsExcessFlowsIntoTheTween) {
    Gauge& g = gauge();
    Calls c;
    Tween t = counted(Tween::to(&g, &Gauge::value, &Gauge::setValue, 10.f, 1.f), c).setDelay(0.5f);
    step(2, 0.2f);
    EXPECT_EQ(g.writes, 0);
    EXPECT_EQ(c.start + c.update, 0);
    g.level = 2.f;  // the start value is read when the delay ends
    step(1, 0.2f);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.update, 1);
    EXPECT_NEAR(g.level, 2.f + 8.f * 0.19f, 1e-5);  // p = 0.1 under the default OutQuad
    step(5, 0.2f);
    EXPECT_EQ(g.level, 10.f);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.start, 1);
    EXPECT_FALSE(t.isActive());  // released: auto-kill
    EXPECT_EQ(c.kill, 1);
}

TEST_F(TweenTest, LoopsUnderFixedSteps) {
    struct Case {
        LoopType type;
        int loops;
        Ease ease;
        float duration;
        std::vector<float> expected;  // value after each step of 0.25 s
    };
    const std::vector<Case> cases = {
        // 0 -> 10 yoyo for ever: odd legs run the ease mirrored in time.
        {LoopType::Yoyo, -1, Ease::Linear, 1.f, {2.5f, 5.f, 7.5f, 10.f, 7.5f, 5.f, 2.5f, 0.f, 2.5f, 5.f}},
        {LoopType::Yoyo, -1, Ease::OutQuad, 1.f, {4.375f, 7.5f, 9.375f, 10.f, 9.375f, 7.5f, 4.375f, 0.f, 4.375f}},
        // There and back, then done at the start value.
        {LoopType::Yoyo, 2, Ease::Linear, 1.f, {2.5f, 5.f, 7.5f, 10.f, 7.5f, 5.f, 2.5f, 0.f, 0.f}},
        // Restart snaps back at each boundary; the end of the last loop stays.
        {LoopType::Restart,
         3,
         Ease::Linear,
         1.f,
         {2.5f, 5.f, 7.5f, 0.f, 2.5f, 5.f, 7.5f, 0.f, 2.5f, 5.f, 7.5f, 10.f, 10.f}},
        // A loop of 0.375 s under steps of 0.25 s: each boundary hands the rest of the step on.
        {LoopType::Restart, -1, Ease::Linear, 0.375f, {20.f / 3, 10.f / 3, 0.f, 20.f / 3, 10.f / 3, 0.f}},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        float v = 0.f;
        Calls calls;
        counted(Tween::to(
                    nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 10.f, c.duration),
                calls)
            .setEase(c.ease)
            .setLoops(c.loops, c.type);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            step(1, 0.25f);
            EXPECT_NEAR(v, c.expected[i], 1e-5) << "loops " << c.loops << " step " << i + 1;
        }
        const float played = 0.25f * static_cast<float>(c.expected.size());
        const int boundaries = c.loops < 0 ? static_cast<int>(played / c.duration) : c.loops;
        EXPECT_EQ(calls.stepComplete, boundaries) << "loops " << c.loops;
        EXPECT_EQ(calls.complete, c.loops < 0 ? 0 : 1) << "loops " << c.loops;
    }
}

TEST_F(TweenTest, OneLongStepCrossesSeveralLoopBoundaries) {
    float v = 0.f;
    Calls c;
    counted(Tween::to(
                nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.25f),
            c)
        .setEase(Ease::Linear)
        .setLoops(-1);
    step(1, 1.1f);
    EXPECT_EQ(c.stepComplete, 4);
    EXPECT_EQ(c.update, 1);
    EXPECT_NEAR(v, 0.4f, 1e-5);
}

TEST_F(TweenTest, KillCompleteAndGotoEnd) {
    enum class Op { Kill, KillCompleting, Complete, GotoEnd };
    struct Case {
        const char* name;
        Op op;
        int loops;
        float value;  // right after the operation (linear, 0 -> 10 over 1 s, stopped at 0.25 s)
        int updates, completes, kills;
        bool active;
    };
    const std::vector<Case> cases = {
        {"kill", Op::Kill, 1, 2.5f, 1, 0, 1, false},
        {"kill completing", Op::KillCompleting, 1, 10.f, 2, 1, 1, false},
        {"complete", Op::Complete, 1, 10.f, 2, 1, 1, false},
        {"goto end", Op::GotoEnd, 1, 10.f, 2, 1, 0, true},
        // An endless loop has no end: completing it only stops it.
        {"kill completing endless", Op::KillCompleting, -1, 2.5f, 1, 0, 1, false},
        {"complete endless", Op::Complete, -1, 2.5f, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        float v = 0.f;
        Calls calls;
        Tween t = counted(Tween::to(
                              nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 10.f, 1.f),
                          calls)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops);
        step(1, 0.25f);
        switch (c.op) {
            case Op::Kill:
                t.kill();
                break;
            case Op::KillCompleting:
                t.kill(true);
                break;
            case Op::Complete:
                t.complete();
                break;
            case Op::GotoEnd:
                t.gotoEnd();
                break;
        }
        EXPECT_EQ(v, c.value) << c.name;
        EXPECT_EQ(calls.update, c.updates) << c.name;
        EXPECT_EQ(calls.complete, c.completes) << c.name;
        EXPECT_EQ(calls.kill, c.kills) << c.name;
        EXPECT_EQ(t.isActive(), c.active) << c.name;
        if (c.op == Op::GotoEnd) {
            EXPECT_FALSE(t.isPlaying());  // kept, paused at its end
            EXPECT_TRUE(t.isComplete());
        }
        if (c.op == Op::Kill || c.op == Op::GotoEnd) {
            const float frozen = v;
            step(5, 0.25f);
            EXPECT_EQ(v, frozen) << c.name;
            EXPECT_EQ(calls.update, c.updates) << c.name;
        }
    }
}

TEST_F(TweenTest, PausePlayAndRestart) {
    float v = 0.f;
    Calls c;
    Tween t = counted(Tween::to(
                          nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 10.f, 1.f),
                      c)
                  .setEase(Ease::Linear)
                  .setAutoKill(false);
    step(1, 0.25f);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    step(4, 0.25f);
    EXPECT_EQ(v, 2.5f);
    t.play();
    step(1, 0.25f);
    EXPECT_EQ(v, 5.f);
    step(2, 0.25f);
    EXPECT_EQ(v, 10.f);
    EXPECT_EQ(c.complete, 1);
    EXPECT_TRUE(t.isActive());  // auto-kill off keeps it for a restart

    v = 4.f;  // restart does not read the start again: it rewinds to the saved 0
    t.setDelay(0.5f);
    t.restart();
    EXPECT_EQ(v, 0.f);
    EXPECT_TRUE(t.isPlaying());
    step(2, 0.25f);
    EXPECT_EQ(v, 0.f);  // the delay runs again
    step(1, 0.25f);
    EXPECT_EQ(v, 2.5f);
    step(3, 0.25f);
    EXPECT_EQ(c.complete, 2);
    EXPECT_EQ(c.start, 1);
}

TEST_F(TweenTest, ScaledUnscaledAndOwnTimeScale) {
    float scaled = 0.f, unscaled = 0.f, fast = 0.f;
    auto make = [](float& v) {
        return Tween::to(
                   nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 10.f, 1.f)
            .setEase(Ease::Linear);
    };
    make(scaled);
    make(unscaled).setUnscaledTime();
    make(fast).setTimeScale(2.f);
    Time::setTimeScale(0.5f);
    step(1, 0.25f);
    EXPECT_NEAR(scaled, 1.25f, 1e-6);
    EXPECT_NEAR(unscaled, 2.5f, 1e-6);
    EXPECT_NEAR(fast, 2.5f, 1e-6);
    Time::setTimeScale(0.f);  // a zero step leaves scaled tweens untouched
    step(2, 0.25f);
    EXPECT_NEAR(scaled, 1.25f, 1e-6);
    EXPECT_NEAR(unscaled, 7.5f, 1e-6);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStartValue) {
    glm::vec3 p(1.f, 2.f, 3.f);
    Tween::to(
        nullptr, [&p] { return p; }, [&p](glm::vec3 x) { p = x; }, glm::vec3(0.f, 200.f, 0.f), 1.f)
        .setRelative()
        .setLoops(2);
    step(3, 0.25f);
    EXPECT_NEAR(p.y, 2.f + 200.f * 0.9375f, 1e-3);
    step(4, 0.25f);  // the second loop runs from the same start, not from the reached end
    EXPECT_NEAR(p.y, 2.f + 200.f * 0.9375f, 1e-3);
    step(1, 0.25f);
    EXPECT_EQ(p, glm::vec3(1.f, 202.f, 3.f));
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutAnyCallback) {
    Gauge& g = gauge();
    Calls solo, inSequence;
    int seqCallbacks = 0;
    float other = 0.f;
    Tween t = counted(Tween::to(&g, &Gauge::value, &Gauge::setValue, 10.f, 1.f), solo);
    Tween child = counted(Tween::to(&g, &Gauge::value, &Gauge::setValue, 5.f, 1.f), inSequence);
    Sequence s = Sequence::create()
                     .append(child)
                     .append(Tween::to(
                         nullptr, [&other] { return other; }, [&other](float x) { other = x; }, 1.f, 0.5f))
                     .appendCallback([&seqCallbacks] { ++seqCallbacks; });
    Sequence bound = Sequence::create(&g).appendInterval(1.f).appendCallback([&seqCallbacks] { seqCallbacks += 100; });
    step(1, 0.25f);

    Destroy(g.gameObject());
    step(1, 0.25f);  // the object lives until the end of this frame
    const Calls soloBefore = solo;
    EXPECT_FALSE(t.isActive());  // seen through the handle before any tween update
    t.kill(true);                // and its controls must not reach the freed object
    t.complete();
    step(8, 0.25f);
    EXPECT_EQ(solo.update, soloBefore.update);
    EXPECT_EQ(solo.complete, 0);
    EXPECT_EQ(solo.kill, 0);
    EXPECT_EQ(inSequence.complete, 0);
    EXPECT_EQ(inSequence.kill, 0);
    EXPECT_FALSE(bound.isActive());
    // The unbound sequence goes on with its other steps.
    EXPECT_EQ(other, 1.f);
    EXPECT_EQ(seqCallbacks, 1);
    EXPECT_FALSE(s.isActive());
}

Routine waitForTween(Tween t, std::vector<std::int64_t>& resumedAt) {
    co_await WaitFor(t);
    resumedAt.push_back(Time::frameCount());
}

TEST_F(TweenTest, RoutinesWaitForATweenToFinishOrDie) {
    Gauge& g = gauge();
    std::vector<std::int64_t> resumedAt;
    std::int64_t completedAt = 0;
    Tween done = Tween::to(&g, &Gauge::value, &Gauge::setValue, 1.f, 0.5f).setDelay(0.5f).OnComplete([&] {
        completedAt = Time::frameCount();
    });
    Tween killed = Tween::to(&g, &Gauge::value, &Gauge::setValue, 1.f, 5.f);
    g.startRoutine(waitForTween(done, resumedAt));
    g.startRoutine(waitForTween(killed, resumedAt));
    step(3, 0.25f);
    killed.kill();
    step(1, 0.25f);
    ASSERT_EQ(resumedAt.size(), 2u);
    EXPECT_EQ(resumedAt[0], completedAt);  // the same frame the tween ends
    EXPECT_EQ(completedAt, 4);
    EXPECT_EQ(resumedAt[1], 4);
}

}  // namespace
