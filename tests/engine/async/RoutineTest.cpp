/*
 * Starts routines on throwaway host objects, steps the frame loop by hand and checks in which
 * frame each one resumes, ends or is freed. The start of a routine runs at once, up to its first
 * wait; later parts run inside step(). Results go into locals or a shared list of frame numbers,
 * and the fixture empties that list before each test.
 */
#include "EngineTest.h"

#include "engine/async/Routine.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

/// Sets a flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Must outlive the routine, since the destructor writes through it whenever the frame goes
    // away.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Host& host() { return GameObject::create("host").addComponent<Host>(); }

// Shared by the tests that use waitScaled, so a test that runs several cases has to clear it
// between them.
std::vector<std::int64_t> resumedAt;

Routine waitScaled(float seconds) {
    co_await WaitForSeconds{seconds};
    resumedAt.push_back(Time::frameCount());
}

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to be called explicitly, as this override hides it; it shuts down
        // the frame loop left by earlier work and reseeds the random numbers.
        EngineTest::SetUp();
        resumedAt.clear();
    }
};

TEST_F(RoutineTest, SecondsWaitsResumeOnTheFrameTheyReach) {
    struct Case {
        float seconds;
        std::int64_t frame;  // started in frame 0 with steps of 0.1 s
    };
    // A wait ends in the first frame whose elapsed time reaches it: 0.35 s is not reached at 0.3
    // but is at 0.4, hence frame 4. A zero wait still costs one frame.
    for (Case c : {Case{0.f, 1}, Case{0.1f, 1}, Case{0.35f, 4}, Case{1.5f, 15}, Case{3.f, 30}}) {
        // Sets the frame count back to zero, so the expected frames hold for each case and not
        // just the first.
        FrameLoop::shutdown();
        resumedAt.clear();
        host().startRoutine(waitScaled(c.seconds));
        step(40);
        ASSERT_EQ(resumedAt.size(), 1u);
        EXPECT_EQ(resumedAt[0], c.frame) << c.seconds;
    }
}

TEST_F(RoutineTest, TimeScaleHoldsScaledWaitsButNotRealtimeWaits) {
    Host& h = host();
    bool scaledDone = false;
    bool realDone = false;
    // State is passed as parameters and not captured: the closure is a temporary that dies at the
    // end of this statement, while parameters are kept in the routine's own frame.
    h.startRoutine([](bool& done) -> Routine {
        co_await WaitForSeconds{0.5f};
        done = true;
    }(scaledDone));
    h.startRoutine([](bool& done) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        done = true;
    }(realDone));
    Time::setTimeScale(0.f);
    step(10);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::setTimeScale(1.f);
    // No scaled time passed while the scale was zero, so the whole 0.5 s is still due and takes
    // exactly these five steps.
    step(5);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, NextFrameConditionAndChildRoutine) {
    std::vector<std::string> log;
    int counter = 0;
    auto child = [](std::vector<std::string>& log) -> Routine {
        log.push_back("child " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("child end " + std::to_string(Time::frameCount()));
    };
    // This one does capture, since it reaches child through the closure. That works because both
    // closures are named locals that live until the routine is done.
    auto parent = [&](std::vector<std::string>& log, int& counter) -> Routine {
        log.push_back("start " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("next " + std::to_string(Time::frameCount()));
        co_await WaitUntil([&counter] { return counter >= 3; });
        log.push_back("until " + std::to_string(Time::frameCount()));
        co_await child(log);
        log.push_back("after child " + std::to_string(Time::frameCount()));
        co_await WaitUntil([] { return true; });  // already true: no frame passes
        log.push_back("done " + std::to_string(Time::frameCount()));
    };
    Host& h = host();
    h.startRoutine(parent(log, counter));
    for (int i = 0; i < 8; ++i) {
        // Raised before the step, so the counter equals the frame number during each frame and the
        // condition first holds in frame 3. The child starts in that same frame, and the parent
        // goes on in the frame in which the child ends.
        ++counter;
        step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "next 1", "until 3", "child 3", "child end 4",
                                             "after child 4", "done 4"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndFreeTheirFrames) {
    struct Case {
        const char* how;
        void (*stop)(Host&, RoutineHandle);
    };
    // Captureless lambdas convert to plain function pointers, which lets one table hold all the
    // ways of stopping.
    const Case cases[] = {
        {"handle", [](Host& h, RoutineHandle r) { h.stopRoutine(r); }},
        {"all", [](Host& h, RoutineHandle) { h.stopAllRoutines(); }},
        {"deactivate", [](Host& h, RoutineHandle) { h.gameObject().setActive(false); }},
        {"destroy object", [](Host& h, RoutineHandle) { Destroy(h.gameObject()); }},
        {"destroy component", [](Host& h, RoutineHandle) { Destroy(h); }},
    };
    for (const Case& c : cases) {
        FrameLoop::shutdown();
        bool resumed = false;
        bool freed = false;
        bool childFreed = false;
        auto child = [](bool& freed) -> Routine {
            FrameGuard guard{&freed};
            co_await WaitForSeconds{10.f};
        };
        Host& h = host();
        RoutineHandle r = h.startRoutine([](bool& resumed, bool& freed, bool& childFreed, auto child) -> Routine {
            FrameGuard guard{&freed};
            // The parent is suspended inside the child here, so a stop has to release two frames;
            // each has its own guard to prove it.
            co_await child(childFreed);
            resumed = true;
        }(resumed, freed, childFreed, child));
        EXPECT_TRUE(r.isRunning()) << c.how;
        step();
        c.stop(h, r);
        step();
        // Switching the object back on must not revive what its deactivation stopped.
        if (std::string(c.how) == "deactivate") h.gameObject().setActive(true);
        // Twenty seconds, well past the child's ten-second wait, so a surviving routine would have
        // resumed by now.
        step(200);
        EXPECT_FALSE(resumed) << c.how;
        EXPECT_TRUE(freed) << c.how;
        EXPECT_TRUE(childFreed) << c.how;
        EXPECT_FALSE(r.isRunning()) << c.how;
        EXPECT_EQ(RoutineScheduler::runningCount(), 0) << c.how;
    }
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    Host& h = host();
    int ticks = 0;
    h.startRoutine([](int& ticks) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }(ticks));
    // Only deactivating the object stops routines; a disabled component's routine still advances
    // once in each of the three frames.
    h.setEnabled(false);
    step(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    Host& h = host();
    int after = 0;
    h.startRoutine([](Host& h, int& after) -> Routine {
        co_await NextFrame{};
        // Stops the very routine that is executing, so its frame cannot be destroyed until it next
        // suspends.
        h.gameObject().setActive(false);
        ++after;  // the current step finishes; the routine then ends
        co_await NextFrame{};
        ++after;
    }(h, after));
    step(5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    // Created before the refused start, so that the error is captured.
    LogCapture log;
    Host& h = host();
    h.gameObject().setActive(false);
    RoutineHandle r = h.startRoutine(waitScaled(0.f));
    EXPECT_FALSE(r.isRunning());
    EXPECT_EQ(log.count(LogLevel::Error, "not started"), 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    Host& h = host();
    h.startRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad data");
    }());
    // Still waiting when the first routine throws, it shows that the scheduler carries on with the
    // others.
    h.startRoutine(waitScaled(0.5f));
    step(10);
    EXPECT_EQ(log.count(LogLevel::Error, "bad data"), 1);
    EXPECT_EQ(resumedAt.size(), 1u);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    Host& h = host();
    RoutineHandle slow = h.startRoutine(waitScaled(0.5f));
    std::int64_t doneAt = -1;
    h.startRoutine([](RoutineHandle slow, std::int64_t& doneAt) -> Routine {
        co_await slow;
        doneAt = Time::frameCount();
    }(slow, doneAt));
    step(10);
    ASSERT_EQ(resumedAt.size(), 1u);
    // The waiter may resume in the frame the slow routine ends or in the next one; the test
    // accepts both. The initial -1 fails here if it never resumes.
    EXPECT_GE(doneAt, resumedAt[0]);
    EXPECT_LE(doneAt, resumedAt[0] + 1);
}

}  // namespace
