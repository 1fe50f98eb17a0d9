// A running tween without an update callback takes a short path through the
// frame; one with an update callback always takes the full one. Twins that
// differ only in that callback must write the same values on every frame,
// whatever happens to them in between, whichever way the setter is given.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using TweenPlainPathTest = EngineTest;

/// A property behind a member getter and setter, as the UI shortcuts tween them.
struct Dial : Component {
    float v = 0.f;
    float get() const { return v; }
    void set(float x) { v = x; }
};

/// How a twin's setter is given: each one reaches the value by its own road.
enum class Setter { Lambda, MutableLambda, StdFunction, Members, Vector };

/// One twin over `out` (a float tween writes out.x).
Tween makeTwin(Setter form, glm::vec3& out, Dial& dial) {
    float& x = out.x;
    switch (form) {
        case Setter::Lambda:
            return Tween::to(
                nullptr, [&x] { return x; }, [&x](float v) { x = v; }, 10.f, 1.f);
        case Setter::MutableLambda:
            return Tween::to(
                nullptr, [&x] { return x; }, [&x](float v) mutable { x = v; }, 10.f, 1.f);
        case Setter::StdFunction:
            return Tween::to(
                nullptr, [&x] { return x; }, std::function<void(float)>([&x](float v) { x = v; }), 10.f, 1.f);
        case Setter::Members:
            return Tween::to(&dial, &Dial::get, &Dial::set, 10.f, 1.f);
        case Setter::Vector:
            return Tween::to(
                nullptr, [&out] { return out; }, [&out](glm::vec3 v) { out = v; }, glm::vec3(10.f, -4.f, 2.5f), 1.f);
    }
    return Tween();
}

struct Twins {
    glm::vec3 plain{0.f}, full{0.f};
    Dial* plainDial = nullptr;
    Dial* fullDial = nullptr;
    int fullUpdates = 0;
    Tween plainTween, fullTween;
};

/// The same tween twice, over `plain` and `full`; the full one has an update callback.
void makeTwins(Twins& t, Setter form, const std::function<Tween(Tween)>& setUp) {
    t.plainDial = &GameObject::create("plain").addComponent<Dial>();
    t.fullDial = &GameObject::create("full").addComponent<Dial>();
    t.plainTween = setUp(makeTwin(form, t.plain, *t.plainDial));
    t.fullTween = setUp(makeTwin(form, t.full, *t.fullDial)).OnUpdate([&t] { ++t.fullUpdates; });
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
        {"unscaled", [](Tween t) { return t.setUnscaledTime().setLoops(2, LoopType::Yoyo); }, none},
        {"restarted midway", [](Tween t) { return t.setAutoKill(false); }, [](Tween& t) { t.restart(); }},
        {"loops set midway", [](Tween t) { return t; }, [](Tween& t) { t.setLoops(4, LoopType::Yoyo); }},
        {"slowed midway", [](Tween t) { return t; }, [](Tween& t) { t.setTimeScale(0.3f); }},
        {"ease changed midway", [](Tween t) { return t; }, [](Tween& t) { t.setEase(Ease::InBounce); }},
        {"delayed midway", [](Tween t) { return t; }, [](Tween& t) { t.setDelay(2.f); }},
        {"paused midway", [](Tween t) { return t; }, [](Tween& t) { t.pause(); }},
    };
    const std::vector<std::pair<Setter, const char*>> forms = {
        {Setter::Lambda, "lambda"},
        {Setter::MutableLambda, "mutable lambda"},
        {Setter::StdFunction, "std::function"},
        {Setter::Members, "member functions"},
        {Setter::Vector, "vec3"},
    };
    for (const auto& [form, formName] : forms) {
        for (const Case& c : cases) {
            FrameLoop::shutdown();
            const std::string name = std::string(formName) + ", " + c.name;
            Twins t;
            makeTwins(t, form, c.setUp);
            int differing = 0;
            bool moved = false;
            for (int frame = 0; frame < 90; ++frame) {
                if (frame == 7) {
                    c.midway(t.plainTween);
                    c.midway(t.fullTween);
                }
                step(1, 0.07f);
                if (t.plain != t.full || t.plainDial->v != t.fullDial->v) ++differing;
                moved = moved || t.plain != glm::vec3(0.f) || t.plainDial->v != 0.f;
                EXPECT_EQ(t.plainTween.elapsed(), t.fullTween.elapsed()) << name << ", frame " << frame;
                EXPECT_EQ(t.plainTween.completedLoops(), t.fullTween.completedLoops()) << name << ", frame " << frame;
                EXPECT_EQ(t.plainTween.isActive(), t.fullTween.isActive()) << name << ", frame " << frame;
            }
            EXPECT_EQ(differing, 0) << name;
            EXPECT_GT(t.fullUpdates, 5) << name;  // the twins did run
            EXPECT_TRUE(moved) << name;           // the plain twin wrote through its setter
        }
    }
}

TEST_F(TweenPlainPathTest, SetterWithItsOwnStateSeesEveryWriteInOrder) {
    // A mutable setter keeps state between calls: every frame, plain or full
    // (the loop boundaries), must reach the one setter, not a copy of it.
    std::vector<int> calls;
    Tween::to(
        nullptr, [] { return 0.f; }, [&calls, n = 0](float) mutable { calls.push_back(++n); }, 10.f, 0.25f)
        .setLoops(3, LoopType::Yoyo);
    step(12, 0.1f);
    ASSERT_EQ(calls.size(), 8u);  // 0.75 s of loops in steps of 0.1 s: 7 frames, and the one reaching the end
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], static_cast<int>(i) + 1);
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

TEST_F(TweenPlainPathTest, TweensMadeByASetterStartNextFrameAndAnswerTheirHandles) {
    // Hundreds of tweens made from inside a running setter, which then still
    // reads its own capture: the list of running tweens must not move under it.
    // The first one is killed at once, before it ever reached the list.
    constexpr int kMade = 300;
    std::vector<float> made(kMade, 0.f);
    std::vector<Tween> handles;
    float own = 0.f;
    int writes = 0;
    float* const ownPtr = &own;
    Tween::to(
        nullptr, [ownPtr] { return *ownPtr; },
        [ownPtr, &writes, &made, &handles](float x) {
            if (++writes == 3) {
                for (float& v : made) {
                    handles.push_back(Tween::to(
                                          nullptr, [&v] { return v; }, [&v](float y) { v = y; }, 10.f, 1.f)
                                          .setEase(Ease::Linear));
                }
                handles.front().kill();
            }
            *ownPtr = x;
        },
        10.f, 1.f);
    step(3, 0.1f);
    EXPECT_GT(own, 0.f);
    EXPECT_EQ(made.front(), 0.f);  // made during this frame's pass: they start on the next
    step(2, 0.1f);
    EXPECT_FLOAT_EQ(made.back(), 2.f);
    EXPECT_FLOAT_EQ(made[1], 2.f);
    EXPECT_EQ(made.front(), 0.f);
    EXPECT_FALSE(handles.front().isActive());
    // Their handles reach their own tweens, however the list was filled.
    const float ownBefore = own;
    handles[7].pause();
    handles[kMade - 1].kill();
    handles[100].setTimeScale(2.f);
    step(1, 0.1f);
    EXPECT_FLOAT_EQ(made[7], 2.f);
    EXPECT_FLOAT_EQ(made[kMade - 1], 2.f);
    EXPECT_FLOAT_EQ(made[100], 4.f);
    EXPECT_FLOAT_EQ(made[8], 3.f);
    EXPECT_FLOAT_EQ(made[kMade - 2], 3.f);
    EXPECT_GT(own, ownBefore);
}

TEST_F(TweenPlainPathTest, HandlesReachTheirTweensAfterTheListIsSwept) {
    std::vector<float> v(6, 0.f);
    std::vector<Tween> t;
    for (float& x : v) {
        t.push_back(Tween::to(
                        nullptr, [&x] { return x; }, [&x](float y) { x = y; }, 10.f, 1.f)
                        .setEase(Ease::Linear));
    }
    step(2, 0.1f);
    t[0].kill();
    t[2].kill();
    float late = 0.f;
    Tween lateTween = Tween::to(
                          nullptr, [&late] { return late; }, [&late](float y) { late = y; }, 10.f, 1.f)
                          .setEase(Ease::Linear);
    step(1, 0.1f);  // the pass drops the two and the rest, the new one too, move up
    t[5].pause();
    lateTween.setTimeScale(2.f);
    EXPECT_NEAR(t[4].elapsed(), 0.3f, 1e-6);
    t[3].setTimeScale(3.f);
    step(1, 0.1f);
    EXPECT_FLOAT_EQ(v[0], 2.f);
    EXPECT_FLOAT_EQ(v[2], 2.f);
    EXPECT_FLOAT_EQ(v[1], 4.f);
    EXPECT_FLOAT_EQ(v[3], 6.f);
    EXPECT_FLOAT_EQ(v[4], 4.f);
    EXPECT_FLOAT_EQ(v[5], 3.f);
    EXPECT_NEAR(t[5].elapsed(), 0.3f, 1e-6);
    EXPECT_NEAR(t[4].elapsed(), 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(late, 3.f);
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
