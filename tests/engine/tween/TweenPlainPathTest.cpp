// A running tween without an update callback takes a short path through the
// frame; one with an update callback always takes the full one. Twins that
// differ only in that callback must write the same values on every frame,
// whatever happens to them in between.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using TweenPlainPathTest = EngineTest;

struct Twins {
    float plain = 0.f, full = 0.f;
    int fullUpdates = 0;
    Tween plainTween, fullTween;
};

/// The same tween twice, over `plain` and `full`; the full one has an update callback.
void makeTwins(Twins& t, const std::function<Tween(Tween)>& setUp) {
    t.plainTween = setUp(Tween::to(
        nullptr, [&t] { return t.plain; }, [&t](float x) { t.plain = x; }, 10.f, 1.f));
    t.fullTween = setUp(Tween::to(
                            nullptr, [&t] { return t.full; }, [&t](float x) { t.full = x; }, 10.f, 1.f))
                      .OnUpdate([&t] { ++t.fullUpdates; });
}

TEST_F(TweenPlainPathTest, WritesWhatTheFullPathWritesOnEveryFrame) {
    struct Case {
        const char* name;
        std::function<Tween(Tween)> setUp;
        // Something done to both twins after frame 7 (handle calls that change the timeline).
        std::function<void(Tween&)> midway;
    };
    const auto none = [](Tween& t) { (void)t; };
    const std::vector<Case> cases = {
        {"default ease", [](Tween t) { return t; }, none},
        {"linear with a delay", [](Tween t) { return t.setEase(Ease::Linear).setDelay(0.25f); }, none},
        {"in-out back", [](Tween t) { return t.setEase(Ease::InOutBack); }, none},
        {"restart loops", [](Tween t) { return t.setLoops(3); }, none},
        {"yoyo for ever", [](Tween t) { return t.setLoops(-1, LoopType::Yoyo).setEase(Ease::OutQuart); }, none},
        {"own time scale", [](Tween t) { return t.setTimeScale(1.7f); }, none},
        {"restarted midway", [](Tween t) { return t.setAutoKill(false); }, [](Tween& t) { t.restart(); }},
        {"loops set midway", [](Tween t) { return t; }, [](Tween& t) { t.setLoops(4, LoopType::Yoyo); }},
        {"slowed midway", [](Tween t) { return t; }, [](Tween& t) { t.setTimeScale(0.3f); }},
        {"ease changed midway", [](Tween t) { return t; }, [](Tween& t) { t.setEase(Ease::InBounce); }},
        {"delayed midway", [](Tween t) { return t; }, [](Tween& t) { t.setDelay(2.f); }},
        {"paused midway", [](Tween t) { return t; }, [](Tween& t) { t.pause(); }},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        Twins t;
        makeTwins(t, c.setUp);
        int differing = 0;
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 7) {
                c.midway(t.plainTween);
                c.midway(t.fullTween);
            }
            step(1, 0.07f);
            if (t.plain != t.full) ++differing;
            EXPECT_EQ(t.plainTween.elapsed(), t.fullTween.elapsed()) << c.name << ", frame " << frame;
            EXPECT_EQ(t.plainTween.isActive(), t.fullTween.isActive()) << c.name << ", frame " << frame;
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(t.fullUpdates, 5) << c.name;  // the twins did run
    }
}

TEST_F(TweenPlainPathTest, CallbacksSetWhileRunningAreHonouredFromTheNextFrame) {
    float v = 0.f;
    int updates = 0, steps = 0, completes = 0;
    Tween t = Tween::to(
                  nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 10.f, 1.f)
                  .setLoops(2)
                  .setEase(Ease::Linear);
    step(3, 0.1f);
    t.OnUpdate([&updates] { ++updates; }).OnStepComplete([&steps] { ++steps; }).OnComplete([&completes] {
        ++completes;
    });
    step(1, 0.1f);
    EXPECT_EQ(updates, 1);
    step(16, 0.1f);
    EXPECT_EQ(updates, 17);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, 10.f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenPlainPathTest, SetterThatKillsOrCompletesItsOwnTween) {
    struct Case {
        const char* name;
        bool complete;  // kill(true) from inside is refused its completion: killed only
    };
    for (const Case& c : {Case{"kill", false}, Case{"kill completing", true}}) {
        FrameLoop::shutdown();
        float v = 0.f;
        int writes = 0, kills = 0, completes = 0;
        Tween self;
        self = Tween::to(
                   nullptr, [&v] { return v; },
                   [&](float x) {
                       v = x;
                       if (++writes == 5) self.kill(c.complete);
                   },
                   10.f, 1.f)
                   .OnKill([&kills] { ++kills; })
                   .OnComplete([&completes] { ++completes; });
        step(10, 0.05f);
        EXPECT_EQ(writes, 5) << c.name;
        EXPECT_EQ(kills, 1) << c.name;
        EXPECT_EQ(completes, 0) << c.name;
        EXPECT_FALSE(self.isActive()) << c.name;
        EXPECT_LT(v, 10.f) << c.name;
    }
}

TEST_F(TweenPlainPathTest, SetterThatStopsALaterTweenStopsItThisFrame) {
    float a = 0.f, b = 0.f;
    Tween later;
    int frame = 0;
    Tween::to(
        nullptr, [&a] { return a; },
        [&](float x) {
            a = x;
            if (++frame == 4) later.pause();
        },
        10.f, 1.f);
    later = Tween::to(
        nullptr, [&b] { return b; }, [&b](float x) { b = x; }, 10.f, 1.f);
    step(3, 0.1f);
    const float before = b;
    EXPECT_GT(before, 0.f);
    step(3, 0.1f);
    EXPECT_EQ(b, before);
    later.play();
    step(1, 0.1f);
    EXPECT_GT(b, before);
}

TEST_F(TweenPlainPathTest, StaleHandleDoesNotReachTheTweenInItsRecycledSlot) {
    float first = 0.f, second = 0.f;
    Tween old = Tween::to(
        nullptr, [&first] { return first; }, [&first](float x) { first = x; }, 10.f, 1.f);
    step(3, 0.1f);
    old.kill();
    step(1, 0.1f);  // the slot is free again
    Tween fresh = Tween::to(
        nullptr, [&second] { return second; }, [&second](float x) { second = x; }, 10.f, 1.f);
    step(3, 0.1f);
    const float running = second;
    old.pause();
    old.setLoops(5);
    old.restart();
    old.complete();
    EXPECT_FALSE(old.isActive());
    step(1, 0.1f);
    EXPECT_GT(second, running);  // still running, on its own timeline
    EXPECT_EQ(fresh.completedLoops(), 0);
    EXPECT_NEAR(fresh.elapsed(), 0.4f, 1e-6);
}

struct Holder : Component {
    float v = 0.f;
};

TEST_F(TweenPlainPathTest, DestroyedTargetStopsAPlainTweenSilently) {
    Holder& h = GameObject::create("holder").addComponent<Holder>();
    float* v = &h.v;
    int writes = 0, kills = 0;
    Tween t = Tween::to(
                  &h, [v] { return *v; },
                  [v, &writes](float x) {
                      *v = x;
                      ++writes;
                  },
                  10.f, 1.f)
                  .OnKill([&kills] { ++kills; });
    step(3, 0.1f);
    EXPECT_GT(h.v, 0.f);
    Destroy(h.gameObject());
    step(1, 0.1f);  // the object lives until the end of this frame
    const int writesBefore = writes;
    step(3, 0.1f);  // a write now would land in freed memory
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(kills, 0);
}

}  // namespace
