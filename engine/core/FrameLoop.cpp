/*
 * Runs the engine frame by frame and tears it down again. The Step overloads, run and stepRealtime
 * differ only in where the delta and the real time come from; all end in frame(), which fixes the
 * order of the passes. Modules join in through hook lists kept in one shared LoopState, which also
 * holds the clock readings that stepRealtime writes and waitForNextFrame reads.
 */
#include "engine/core/FrameLoop.h"

#include "engine/async/FrameTimer.h"
#include "engine/async/MainThread.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Caps the delta, not the clock: after a 2 s stall stepRealtime passes a delta of 1/3 s, while
// real time still advances by the full 2 s.
constexpr float kMaxRealtimeDelta = 1.f / 3.f;

using Clock = std::chrono::steady_clock;

struct LoopState {
    // Indexed by the value of FramePhase, so the size must grow with that enum.
    std::array<std::vector<std::function<void()>>, 6> hooks;
    Clock::time_point startedAt = Clock::now();
    Clock::time_point lastFrame = startedAt;
    bool realtimeStarted = false;
};

LoopState& state() {
    static LoopState s;
    return s;
}

// A hook must not add another to the phase being run: push_back could move the vector under this
// loop.
void runHooks(FramePhase phase) {
    for (auto& hook : state().hooks[static_cast<std::size_t>(phase)]) hook();
}

}  // namespace

void FrameLoop::addHook(FramePhase phase, std::function<void()> hook) {
    state().hooks[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

void FrameLoop::frame(float unscaledDelta, double realtimeNow) {
    using detail::Lifecycle;
    Time::beginFrame(unscaledDelta, realtimeNow);
    MainThread::drain();
    // A scene asked for during the last frame replaces the old one here, so its objects start, update and
    // are laid out before their first picture; loaded at the end of that frame, every screen would be drawn
    // once as built, all at once and before its layout.
    SceneManager::applyPendingLoad();
    Lifecycle::runStarts();
    Lifecycle::runUpdates();
    runHooks(FramePhase::AfterUpdate);
    RoutineScheduler::resumeDue();
    TaskScheduler::resumeDue();
    FrameTimer::stepAll(Time::deltaTime());
    runHooks(FramePhase::AfterRoutines);
    Lifecycle::runLateUpdates();
    runHooks(FramePhase::AfterLateUpdate);
    Lifecycle::processDestroys();
    runHooks(FramePhase::EndOfFrame);
    runHooks(FramePhase::Render);
}

void FrameLoop::Step(float deltaSeconds) {
    // A negative delta does not turn real time back, though it is passed on as it is.
    frame(deltaSeconds, Time::realtimeSinceStartup() + std::max(0.f, deltaSeconds));
}

void FrameLoop::Step(float deltaSeconds, double realtimeNow) { frame(deltaSeconds, realtimeNow); }

void FrameLoop::run(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) Step(deltaSeconds);
}

void FrameLoop::stepRealtime() {
    LoopState& s = state();
    const Clock::time_point now = Clock::now();
    float delta = 0.f;
    // The first call has no earlier frame to measure from, so its delta stays 0.
    if (s.realtimeStarted) delta = std::chrono::duration<float>(now - s.lastFrame).count();
    s.realtimeStarted = true;
    s.lastFrame = now;
    frame(std::min(delta, kMaxRealtimeDelta), std::chrono::duration<double>(now - s.startedAt).count());
}

void FrameLoop::waitForNextFrame() {
    const int fps = Time::targetFrameRate();
    if (fps < 1) return;
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // At 60 fps the budget is about 16.7 ms from the start of the last real-time frame; after 10
    // ms of work some 6.7 ms are slept. A deadline already past returns at once.
    std::this_thread::sleep_until(state().lastFrame + budget);
}

void FrameLoop::broadcastApplicationPause(bool paused) { detail::Lifecycle::broadcastApplicationPause(paused); }

void FrameLoop::shutdown() {
    TaskScheduler::cancelAll();
    detail::Lifecycle::destroyAll();
    RoutineScheduler::stopAll();
    // Cancels again because OnDisable and OnDestroy hooks may have started tasks during
    // destroyAll.
    TaskScheduler::cancelAll();
    FrameTimer::stopAllSilently();
    MainThread::clear();
    SceneManager::cancelPendingLoad();
    runHooks(FramePhase::Shutdown);
    Time::reset();
    state().realtimeStarted = false;
}

}  // namespace engine
