/*
 * Drives sequences frame by frame and checks where steps are placed, when start values are read,
 * and which callbacks run in which order. Tweens write to local variables through captured
 * references, so a test's locals have to stay alive while its sequence is stepped. Later tests
 * jump, kill, pause and restart a sequence, and the last two run a longer coin animation, once to
 * its natural end and once cut short. Frame lengths are mostly binary fractions, so boundaries are
 * met exactly.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using SequenceTest = EngineTest;

// The tween keeps a reference to v for reading and writing, so v has to outlive it. The start
// value is not passed in; it comes from the getter.
Tween floatTween(float& v, float end, float duration) {
    return Tween::to(
        nullptr, [&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}

TEST_F(SequenceTest, PlacementAndTheEndAtTheLatestTimedStep) {
    // A placement scenario. `build` fills both the sequence and the list of its tweens, so the
    // test can attach start hooks to the same handles afterwards.
    struct Case {
        const char* name;
        std::function<void(Sequence&, std::vector<Tween>&)> build;
        float duration;
        std::vector<float> starts;  // where each tween of `steps` begins
    };
    // Only timing matters in this test, so the tweens share one target. Being static, it can be
    // used by the captureless lambda below and outlives every case.
    static float sink = 0.f;
    auto t = [](float seconds) { return floatTween(sink, 1.f, seconds); };
    const std::vector<Case> cases = {
        {"insert then append",
         [&](Sequence& s, std::vector<Tween>& steps) {
             steps = {t(1.f), t(0.5f)};
             // The inserted step ends at 5 + 1 = 6, and append continues from that end, not from
             // the last appended step. The total is 6.5.
             s.insert(5.f, steps[0]).append(steps[1]);
         },
         6.5f,
         {5.f, 6.f}},
        {"a later callback extends the end",
         [&](Sequence& s, std::vector<Tween>& steps) {
             steps = {t(1.f), t(0.5f)};
             // The callback lies past the last tween, so the duration grows from 6.5 to 8 although
             // nothing moves in between.
             s.insert(5.f, steps[0]).append(steps[1]).insertCallback(8.f, [] {});
         },
         8.f,
         {5.f, 6.f}},
        {"join runs with the previous step, own delays shift",
         [&](Sequence& s, std::vector<Tween>& steps) {
             steps = {t(1.f), t(2.f), t(0.5f).setDelay(0.25f)};
             // The joined step shares the start of the second one, 1, and its own delay moves it
             // to 1.25. It ends at 1.75, inside the second step, so the duration stays 3.
             s.append(steps[0]).append(steps[1]).join(steps[2]);
         },
         3.f,
         {0.f, 1.f, 1.25f}},
        {"intervals before, between and after",
         [&](Sequence& s, std::vector<Tween>& steps) {
             steps = {t(1.f), t(1.f)};
             // Before the prepend the steps start at 0 and 1.5 and the end is 4.5. Prepending 1 s
             // shifts the steps as well as the end.
             s.append(steps[0]).appendInterval(0.5f).append(steps[1]).appendInterval(2.f).prependInterval(1.f);
         },
         5.5f,
         {1.f, 2.5f}},
        {"a looping step counts all its loops",
         [&](Sequence& s, std::vector<Tween>& steps) {
             steps = {t(0.5f).setLoops(3, LoopType::Yoyo), t(1.f)};
             // Three loops of 0.5 s occupy 1.5 s, which is where the next step begins.
             s.append(steps[0]).append(steps[1]).appendCallback([] {});
         },
         2.5f,
         {0.f, 1.5f}},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        Sequence s = Sequence::create();
        std::vector<Tween> steps;
        c.build(s, steps);
        // The value -1 marks a step that never started and fails the lower bound below.
        std::vector<float> startedAt(steps.size(), -1.f);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // The hooks have to be attached before the first frame, since a step at 0 starts
            // there.
            steps[i].OnStart([&startedAt, &s, i] { startedAt[i] = s.elapsed(); });
        }
        EXPECT_FLOAT_EQ(s.duration(), c.duration) << c.name;
        // The limit of 100 frames, 12.5 s, exceeds the longest case and keeps a sequence that
        // never ends from hanging the test.
        for (int frame = 0; frame < 100 && s.isActive(); ++frame) step(1, 0.125f);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // A start is noticed in the frame that passes it, so it may be seen up to one frame
            // late: 1.25 may read as anything up to 1.375.
            EXPECT_GE(startedAt[i], c.starts[i]) << c.name << " step " << i;
            EXPECT_LE(startedAt[i], c.starts[i] + 0.125f) << c.name << " step " << i;
        }
    }
}

TEST_F(SequenceTest, FinishedStepHandsItsUnusedTimeToTheNext) {
    float a = 0.f, b = 0.f;
    Sequence::create()
        .append(floatTween(a, 1.f, 0.25f).setEase(Ease::Linear))
        .append(floatTween(b, 1.f, 0.25f).setEase(Ease::Linear))
        .setLoops(3);
    // At 0.3 s the first step ended 0.05 s ago, and that rest goes to the second: 0.05 / 0.25 =
    // 0.2. Without the handover b would still be 0.
    step(3, 0.1f);
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(b, 0.2f, 1e-5);
    step(4, 0.1f);  // 0.7 s: the second loop is 0.2 s in, restarted from the saved starts
    EXPECT_NEAR(a, 0.8f, 1e-5);
    EXPECT_EQ(b, 0.f);
    step(8, 0.1f);  // no drift after many boundaries: done at 1.5 s
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
}

TEST_F(SequenceTest, StartValuesAreReadWhenThePlayHeadArrives) {
    // "move to 5, then move to 0" on one property, also when a frame skips a step entirely.
    for (float firstStep : {0.375f, 2.f}) {
        FrameLoop::shutdown();
        float v = 1.f;
        Sequence::create()
            .append(floatTween(v, 5.f, 0.25f).setEase(Ease::Linear))
            .append(floatTween(v, 0.f, 0.25f).setEase(Ease::Linear));
        step(1, firstStep);
        EXPECT_NEAR(v, firstStep < 1.f ? 2.5f : 0.f, 1e-5) << firstStep;
    }
}

TEST_F(SequenceTest, CallbacksFireOnceAtTheirTimeAndBeforeTheOwnCompletion) {
    std::vector<std::string> order;
    float v = 0.f;
    Sequence::create()
        .appendCallback([&order] { order.push_back("at 0"); })
        .append(floatTween(v, 1.f, 0.5f))
        .insertCallback(0.25f, [&order] { order.push_back("at 0.25"); })
        .appendCallback([&order] { order.push_back("at end"); })
        .setLoops(2)
        .OnStepComplete([&order] { order.push_back("loop"); })
        .OnComplete([&order] { order.push_back("complete"); });
    // A callback whose time is reached exactly fires in that same frame, and the one at 0 waits
    // for the first frame.
    step(1, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"at 0", "at 0.25"}));
    step(3, 0.25f);
    // The second loop begins at the instant the first ends, so its callback at 0
    // runs with the timeline, before the per-loop callback.
    EXPECT_EQ(order, (std::vector<std::string>{"at 0", "at 0.25", "at end", "at 0", "loop", "at 0.25", "at end", "loop",
                                               "complete"}));
}

// Jumps are made at 0.5 s, when the first child is half done and the second has not started. The
// table separates callbacks inside the sequence from the sequence's own.
TEST_F(SequenceTest, JumpsAndKillsOnASequence) {
    enum class Op { Complete, CompleteWithCallbacks, GotoEnd, Kill, KillCompleting };
    struct Case {
        const char* name;
        Op op;
        int inner;  // callbacks placed inside and the children's own completions
        int completes, kills;
        bool atEnd, active;
    };
    // Three inner callbacks exist: two child completions and one placed callback. They run just
    // when asked for with complete(true). Going to the end completes the sequence but leaves it
    // active, so no kill is reported.
    const std::vector<Case> cases = {
        {"complete", Op::Complete, 0, 1, 1, true, false},
        {"complete with callbacks", Op::CompleteWithCallbacks, 3, 1, 1, true, false},
        {"goto end", Op::GotoEnd, 0, 1, 0, true, true},
        {"kill", Op::Kill, 0, 0, 1, false, false},
        {"kill completing", Op::KillCompleting, 0, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        float a = 0.f, b = 0.f;
        int inner = 0, completes = 0, kills = 0, updates = 0;
        Sequence s = Sequence::create()
                         .append(floatTween(a, 1.f, 1.f).OnComplete([&inner] { ++inner; }))
                         .appendCallback([&inner] { ++inner; })
                         .append(floatTween(b, 2.f, 1.f).OnComplete([&inner] { ++inner; }))
                         .OnUpdate([&updates] { ++updates; })
                         .OnComplete([&completes] { ++completes; })
                         .OnKill([&kills] { ++kills; });
        step(2, 0.25f);
        switch (c.op) {
            case Op::Complete:
                s.complete();
                break;
            case Op::CompleteWithCallbacks:
                s.complete(true);
                break;
            case Op::GotoEnd:
                s.gotoEnd();
                break;
            case Op::Kill:
                s.kill();
                break;
            case Op::KillCompleting:
                s.kill(true);
                break;
        }
        EXPECT_EQ(inner, c.inner) << c.name;
        EXPECT_EQ(completes, c.completes) << c.name;
        EXPECT_EQ(kills, c.kills) << c.name;
        EXPECT_EQ(s.isActive(), c.active) << c.name;
        // Two updates come from the frames, and a jump to the end adds one more. A plain kill adds
        // none.
        EXPECT_EQ(updates, c.atEnd ? 3 : 2) << c.name;
        // Unstarted children start on the jump and land on their ends.
        EXPECT_EQ(b, c.atEnd ? 2.f : 0.f) << c.name;
        // Without a jump a stays where OutQuad left it at half time, 0.75.
        EXPECT_EQ(a, c.atEnd ? 1.f : 0.75f) << c.name;
        // Further frames must not repeat a completion, which matters most after gotoEnd, where the
        // sequence is still active.
        step(4, 0.25f);
        EXPECT_EQ(completes, c.completes) << c.name;
        EXPECT_EQ(inner, c.inner) << c.name;
    }
}

// Two steps sweep x from -400 to 400 and back in 2 s, without a loop limit. The second step reads
// its start, 400, when it is reached.
TEST_F(SequenceTest, SweepLoopsForEverAndRestartsFromItsLeftEnd) {
    const float width = 800.f;
    float x = -width / 2;
    int updates = 0;
    Sequence sweep = Sequence::create()
                         .append(floatTween(x, width / 2, 1.f))
                         .append(floatTween(x, -width / 2, 1.f))
                         .setLoops(-1)
                         .OnUpdate([&updates] { ++updates; });
    step(2, 0.25f);
    const float atHalf = x;
    // Half a second into the first step gives -400 + 800 * 0.75 = 200.
    EXPECT_NEAR(atHalf, -width / 2 + width * 0.75f, 1e-3);  // default ease OutQuad
    step(8, 0.25f);
    EXPECT_EQ(x, atHalf);  // one full sweep later
    sweep.pause();
    step(3, 0.25f);
    EXPECT_EQ(x, atHalf);
    // The count is 2 + 8 frames; the three frames spent paused add none.
    EXPECT_EQ(updates, 10);
    sweep.restart();
    // Restart puts x back at once, before another frame runs, and also ends the pause, as the next
    // two frames show.
    EXPECT_EQ(x, -width / 2);
    step(2, 0.25f);
    EXPECT_EQ(x, atHalf);
}

// An icon of a coin flight: its position and what happened to it when.
struct Coin {
    glm::vec2 position{0.f};
    bool visible = true;
    // Times of -1 mean not yet; a coin that never leaves or lands fails the lower bounds in the
    // timeline test.
    float leftAt = -1.f, landedAt = -1.f;
};

/// Builds a coin flight the way the reward animator does: every coin bursts
/// at `delay`, then flies in turn, each a little sooner and faster than the
/// one before; an arrival callback per coin and the end step at the end, both
/// inside the sequence.
Sequence coinFlight(std::vector<Coin>& coins, float delay, glm::vec2 destination, std::vector<int>& arrivals,
                    int& endSteps) {
    Sequence s = Sequence::create();
    float gaps = 0.f;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // The callbacks keep this pointer, so the vector must not be resized or destroyed while
        // the sequence can still run.
        Coin* coin = &coins[i];
        auto get = [coin] { return coin->position; };
        auto set = [coin](glm::vec2 p) { coin->position = p; };
        const float offset = 40.f + 10.f * static_cast<float>(i);
        // The burst is relative, so it adds its offset to wherever the coin is: coin 1 moves by
        // (50, -50).
        s.insert(delay, Tween::to(nullptr, get, set, glm::vec2(offset, -offset), 0.3f).setRelative());
        const float flight = std::max(0.1f, 0.7f - 0.02f * static_cast<float>(i));
        // A coin leaves no earlier than the end of its burst. Its flight then starts from the
        // spread-out position, because the start is read on arrival.
        const float leave = delay + 0.3f + gaps;
        s.insert(leave, Tween::to(nullptr, get, set, destination, flight)
                            .OnStart([coin] { coin->leftAt = static_cast<float>(Time::time()); })
                            .OnComplete([coin] { coin->visible = false; }));
        s.insertCallback(leave + flight, [coin, &arrivals, i] {
            coin->landedAt = static_cast<float>(Time::time());
            arrivals.push_back(static_cast<int>(i));
        });
        // The gap shrinks by 5 ms per coin and is clamped at zero, so a later coin cannot leave
        // before an earlier one. The first gaps are 0.1, 0.095 and 0.09, which puts the departures
        // at 0.8, 0.9, 0.995 and 1.085 for a delay of 0.5.
        gaps += std::max(0.f, 0.1f - 0.005f * static_cast<float>(i));
    }
    // Append places the end step at the latest time so far, which is normally the last landing, so
    // it must come after the loop.
    s.appendCallback([&endSteps] { ++endSteps; });
    return s;
}

TEST_F(SequenceTest, CoinFlightTimeline) {
    const float dt = 1.f / 256;  // exact in binary, so times sum without drift
    std::vector<Coin> coins(4);
    std::vector<int> arrivals;
    int endSteps = 0;
    const glm::vec2 destination(500.f, 900.f);
    Sequence s = coinFlight(coins, 0.5f, destination, arrivals, endSteps);
    EXPECT_FLOAT_EQ(s.duration(), 0.5f + 0.3f + 0.1f + 0.095f + 0.09f + 0.64f);  // the last landing
    float burstEnd = 0.f;
    // The cap of 600 frames is about 2.34 s, well past the last landing at 1.725 s.
    for (int frame = 0; frame < 600 && s.isActive(); ++frame) {
        step(1, dt);
        // Frame 217 ends at 218 / 256, about 0.852 s: after the burst ends at 0.8 and before coin
        // 1 leaves at 0.9.
        if (frame == static_cast<int>(0.85f / dt)) burstEnd = coins[1].position.x;
    }
    EXPECT_EQ(burstEnd, 50.f);  // the burst is done and the coin waits for its turn
    const std::vector<float> leaves = {0.8f, 0.9f, 0.995f, 1.085f};
    // Landing is departure plus flight, with flights of 0.7, 0.68, 0.66 and 0.64 s: coin 1 lands
    // at 0.9 + 0.68 = 1.58.
    const std::vector<float> lands = {1.5f, 1.58f, 1.655f, 1.725f};
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_GE(coins[i].leftAt, leaves[i] - 1e-5f) << "coin " << i;
        // A callback runs in the frame that passes its time, so the clock read inside it is less
        // than one frame late.
        EXPECT_LT(coins[i].leftAt, leaves[i] + dt) << "coin " << i;
        EXPECT_GE(coins[i].landedAt, lands[i] - 1e-5f) << "coin " << i;
        EXPECT_LT(coins[i].landedAt, lands[i] + dt) << "coin " << i;
        EXPECT_EQ(coins[i].position, destination);
        EXPECT_FALSE(coins[i].visible);
    }
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(endSteps, 1);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, CoinFlightSentToItsEndSkipsItsInnerCallbacks) {
    std::vector<Coin> coins(3);
    std::vector<int> arrivals;
    int endSteps = 0;
    Sequence s = coinFlight(coins, 0.5f, glm::vec2(10.f, 20.f), arrivals, endSteps);
    // The second coin would land at 1.58, so the jump below catches two coins still in the air.
    step(6, 0.25f);  // 1.5 s: the first coin has landed
    ASSERT_EQ(arrivals, (std::vector<int>{0}));
    // Completing without callbacks moves the coins to the destination but skips their arrivals and
    // the end step. Code that depends on these has to ask for callbacks or handle the jump itself.
    s.complete();
    // These frames pass the remaining landing times and show that the skipped callbacks are
    // dropped, not postponed.
    step(4, 0.25f);
    EXPECT_EQ(arrivals, (std::vector<int>{0}));
    EXPECT_EQ(endSteps, 0);
    EXPECT_FALSE(s.isActive());
    for (const Coin& coin : coins) EXPECT_EQ(coin.position, glm::vec2(10.f, 20.f));
    EXPECT_FALSE(coins[0].visible);
    EXPECT_TRUE(coins[2].visible);  // its move's own completion is inside the sequence too
}

}  // namespace
