/*
 * Drives timers with fixed frame steps and records from their callbacks when they tick and stop.
 * Callbacks write to locals of the test, which must outlive the timer's last step.
 */
#include "EngineTest.h"

#include "engine/async/FrameTimer.h"

#include <vector>

using namespace engine;

namespace {

// Steps of 1/8 s are exact in binary, so every comparison below is exact.
constexpr float kStep = 0.125f;

TEST_F(EngineTest, FrameTimerTicksWhenElapsedPassesTicksPlusOneIntervals) {
    struct Case {
        float interval;
        std::vector<int> tickSteps;
    };
    // A tick needs elapsed time strictly above the next multiple. At 0.25 s, step 2 only equals
    // it, so the first tick comes at step 3 (0.375 s). The end is inclusive: a 1 s timer stops at
    // step 8, where the zero interval still gets its last tick.
    const Case cases[] = {
        {0.25f, {3, 5, 7}},
        {0.f, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2.f, {}},
    };
    for (const Case& c : cases) {
        FrameTimer timer(1.f, c.interval);
        std::vector<int> ticks;
        int stoppedAt = -1;
        int stepIndex = 0;
        timer.onTick = [&](FrameTimer&) { ticks.push_back(stepIndex); };
        timer.onStopped = [&](FrameTimer&) { stoppedAt = stepIndex; };
        timer.start();
        // The callbacks read this same variable, and four steps past the end show that nothing
        // fires after the stop.
        for (stepIndex = 1; stepIndex <= 12; ++stepIndex) step(1, kStep);
        EXPECT_EQ(ticks, c.tickSteps) << c.interval;
        EXPECT_EQ(stoppedAt, 8) << c.interval;
        EXPECT_FALSE(timer.isRunning());
    }
}

TEST_F(EngineTest, FrameTimerIntervalChangesWhileRunning) {
    FrameTimer timer(10.f, 0.f);
    int ticks = 0;
    timer.onTick = [&](FrameTimer& t) {
        ++ticks;
        // With one tick counted the next threshold is 200 s, far beyond the 1.25 s run here.
        t.setTickInterval(100.f);  // slows to a halt after the first tick
    };
    timer.start();
    step(10, kStep);
    EXPECT_EQ(ticks, 1);
}

TEST_F(EngineTest, FrameTimerStopNotifiesAtOnceAndDisposeClearsCallbacks) {
    FrameTimer timer(5.f, 0.f);
    int stops = 0;
    int ticks = 0;
    timer.onStopped = [&](FrameTimer& t) {
        ++stops;
        t.dispose();  // what the roulette does from its own stop handler
    };
    timer.onTick = [&](FrameTimer&) { ++ticks; };
    timer.start();
    step(2, kStep);
    // The stop handler runs inside this call, and it clears both callbacks while it is itself
    // executing.
    timer.stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(timer.onTick);
    EXPECT_FALSE(timer.onStopped);
    step(5, kStep);
    EXPECT_EQ(ticks, 2);
    timer.stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(EngineTest, ADestroyedTimerIsNoLongerStepped) {
    int ticks = 0;
    {
        FrameTimer timer(5.f, 0.f);
        timer.onTick = [&](FrameTimer&) { ++ticks; };
        timer.start();
        step(1, kStep);
    }
    // The counter lives outside the timer's scope, so a late tick would show here.
    step(3, kStep);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
