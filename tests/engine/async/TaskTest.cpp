/*
 * Runs coroutine tasks against hand-stepped frames and checks how they finish: with a value, by
 * cancellation, by an exception or through shutdown. A task's body starts inside the call that
 * creates it and runs to its first wait, after which step() moves it on. Guards inside the bodies
 * show when a coroutine's frame is really freed.
 */
#include "EngineTest.h"

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class TaskTest : public EngineTest {};

TEST_F(TaskTest, WaitsOnScaledSecondsRealSecondsAndFrames) {
    std::vector<std::string> log;
    auto run = [](std::vector<std::string>& log) -> Task<> {
        co_await delayFrames(2);
        log.push_back("frames " + std::to_string(Time::frameCount()));
        co_await delaySeconds(0.5f);
        log.push_back("scaled " + std::to_string(Time::frameCount()));
        co_await delayRealtime(0.3f);
        log.push_back("real " + std::to_string(Time::frameCount()));
    };
    Task<> task = run(log);
    step(2);
    // Each step now adds 0.05 scaled seconds, so the wait begun in frame 2 ends in frame 12. The
    // real-time wait ignores the scale and needs three more frames, ending in frame 15.
    Time::setTimeScale(0.5f);  // 0.5 scaled seconds now take ten frames
    step(20);
    EXPECT_EQ(log, (std::vector<std::string>{"frames 2", "scaled 12", "real 15"}));
    EXPECT_TRUE(task.isCompleted());
}

TEST_F(TaskTest, CancellingEndsTheTaskWithoutItsRemainingSteps) {
    CancellationSource source;
    bool freed = false;
    int steps = 0;
    auto run = [](CancellationToken token, bool& freed, int& steps) -> Task<> {
        FrameGuard guard{&freed};
        ++steps;
        co_await delaySeconds(1.f, token);
        ++steps;
    };
    Task<> task = run(source.token(), freed, steps);
    step(3);
    source.cancel();
    step();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(task.isCancelled());
    // The cancelled wait must also leave the scheduler's list, or it would linger for the rest of
    // its second.
    EXPECT_EQ(TaskScheduler::waitingCount(), 0);
}

TEST_F(TaskTest, AnAlreadyCancelledTokenEndsTheTaskAtItsFirstWait) {
    CancellationSource source;
    source.cancel();
    int steps = 0;
    Task<> task = [](CancellationToken token, int& steps) -> Task<> {
        ++steps;
        co_await delayFrames(1, token);
        ++steps;
    }(source.token(), steps);
    // Checked without a single step: the body ran up to its first wait and was cancelled there,
    // all inside the call.
    EXPECT_TRUE(task.isCancelled());
    EXPECT_EQ(steps, 1);
}

TEST_F(TaskTest, ATaskAwaitsAnotherForItsValueOrItsCancellation) {
    auto inner = [](CancellationToken token) -> Task<int> {
        co_await delayFrames(3, token);
        co_return 42;
    };
    std::vector<std::string> log;
    auto outer = [&](CancellationToken token, std::vector<std::string>& log) -> Task<int> {
        // If the inner task is cancelled, the outer one is cancelled at this point too, so the
        // lines below do not run and the log stays empty.
        const int value = co_await inner(token);
        log.push_back("got " + std::to_string(value) + " at " + std::to_string(Time::frameCount()));
        co_return value + 1;
    };

    // The empty braces pass a default token with no source behind it, so this run goes through to
    // its value.
    Task<int> completed = outer({}, log);
    step(5);
    ASSERT_TRUE(completed.isCompleted());
    EXPECT_EQ(completed.result(), 43);
    EXPECT_EQ(log, (std::vector<std::string>{"got 42 at 3"}));

    log.clear();
    CancellationSource source;
    Task<int> cancelled = outer(source.token(), log);
    step();
    source.cancel();
    step(5);
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_TRUE(log.empty());
}

TEST_F(TaskTest, ADroppedTaskGoesOnAndFreesItself) {
    bool freed = false;
    int steps = 0;
    {
        // The handle dies at the closing brace with the wait still pending; the coroutine needs no
        // owner to finish.
        auto dropped = [](bool& freed, int& steps) -> Task<> {
            FrameGuard guard{&freed};
            co_await delayFrames(2);
            ++steps;
        }(freed, steps);
    }
    step(3);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(freed);
}

TEST_F(TaskTest, FailuresReachTheAwaiterOrTheLog) {
    auto failing = []() -> Task<int> {
        co_await delayFrames(1);
        throw std::runtime_error("no data");
    };
    std::string caught;
    Task<> awaiting = [](auto failing, std::string& caught) -> Task<> {
        try {
            co_await failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    }(failing, caught);
    // One failing task is awaited and the other dropped. Exactly one logged error shows that a
    // failure caught by an awaiter is not reported a second time.
    LogCapture log;
    { Task<int> dropped = failing(); }
    step(2);
    EXPECT_EQ(caught, "no data");
    EXPECT_EQ(log.count(LogLevel::Error, "no data"), 1);
}

TEST_F(TaskTest, ShutdownCancelsWaitingTasks) {
    bool freed = false;
    Task<> task = [](bool& freed) -> Task<> {
        FrameGuard guard{&freed};
        co_await delaySeconds(100.f);
    }(freed);
    // No step follows, so the frame must be freed within this call, while the task handle can
    // still be asked for its state.
    FrameLoop::shutdown();
    EXPECT_TRUE(freed);
    EXPECT_TRUE(task.isCancelled());
}

}  // namespace
