// A steady frame of a running level must not touch the heap: Update,
// routines waiting on every kind of wait, tasks and timers.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/async/FrameTimer.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Mover : Component {
    int frames = 0;
    void Update() override {
        ++frames;
        transform().setLocalPosition(transform().localPosition() + glm::vec3(0, 0, 0.1f));
    }
};

// One lap passes through all four waits. The condition is true from the start, so it exercises
// that wait without holding the lap up.
Routine everyKindOfWait(int& laps) {
    for (;;) {
        co_await NextFrame{};
        co_await WaitForSeconds{0.2f};
        co_await WaitForSecondsRealtime{0.1f};
        co_await WaitUntil([&laps] { return laps >= 0; });
        ++laps;
    }
}

Task<> ticking(CancellationToken token, int& laps) {
    for (;;) {
        co_await delayFrames(1, token);
        co_await delaySeconds(0.3f, token);
        ++laps;
    }
}

TEST_F(EngineTest, SteadyFramesMakeNoHeapAllocation) {
    // Without this the zero check below would pass with nothing counted.
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    int routineLaps = 0;
    int taskLaps = 0;
    for (int i = 0; i < 200; ++i) {
        Mover& mover = GameObject::create("mover").addComponent<Mover>();
        mover.startRoutine(everyKindOfWait(routineLaps));
    }
    CancellationSource source;
    Task<> task = ticking(source.token(), taskLaps);
    FrameTimer timer(1000.f, 0.05f);
    int ticks = 0;
    timer.onTick = [&ticks](FrameTimer&) { ++ticks; };
    timer.start();
    // Thirty steps of 0.1 s take each routine through several laps before measuring starts.
    step(30);  // warm-up: first Start calls, lists reach their size

    const std::size_t before = allocations::count();
    step(300, 1.f / 60.f);
    // Read before the expectations, so that anything they allocate stays out of the difference.
    const std::size_t made = allocations::count() - before;

    EXPECT_EQ(made, 0u);
    // These lower bounds prove that the waits really cycled. A routine lap takes roughly a third
    // of a second, so the five measured seconds alone give each of the 200 movers more than ten.
    EXPECT_GT(routineLaps, 200 * 10);
    EXPECT_GT(taskLaps, 5);
    EXPECT_GT(ticks, 50);
    // The task loops forever, so it is cancelled while the counter it refers to still exists.
    source.cancel();
    step();
}

}  // namespace
