#pragma once

#include <functional>

namespace engine {

/// Points in a frame where engine modules (tweens, physics, rendering) hook in.
enum class FramePhase {
    AfterUpdate,      ///< after every Update: tweens, contact detection
    AfterRoutines,    ///< after routines, tasks and timers resumed
    AfterLateUpdate,  ///< after every LateUpdate
    EndOfFrame,       ///< after destructions and a pending scene load
    Render,           ///< draw the frame
    Shutdown,         ///< the loop is shutting down (or a test resets the engine)
};

/// The application loop. One frame runs, in order: time, main-thread posts,
/// pending Start calls, Update, AfterUpdate hooks, routines, tasks, frame
/// timers, AfterRoutines hooks, LateUpdate, AfterLateUpdate hooks, deferred
/// destruction, a pending scene load, EndOfFrame hooks, Render hooks.
class FrameLoop {
public:
    /// Registers `hook` to run at `phase` every frame, in registration order.
    static void addHook(FramePhase phase, std::function<void()> hook);
    /// Runs one frame with a fixed step of `deltaSeconds` unscaled seconds; real
    /// time advances by the same step, so fixed-step runs are repeatable.
    static void Step(float deltaSeconds);
    /// Runs one frame with a step of `deltaSeconds` at real time `realtimeNow` (seconds since start-up): a
    /// replayed session repeats the recorded clock, and a headless run can let real time pass without frames.
    static void Step(float deltaSeconds, double realtimeNow);
    /// Runs frames with `count` steps of `deltaSeconds`.
    static void run(int count, float deltaSeconds);
    /// Runs one frame measured against the wall clock (the game's driver):
    /// delta is the time since the previous frame, at most 1/3 s.
    static void stepRealtime();
    /// Sleeps what is left of the frame budget of Time::targetFrameRate().
    static void waitForNextFrame();
    /// Sends OnApplicationPause to every running component.
    static void broadcastApplicationPause(bool paused);
    /// Destroys every object (their OnDisable/OnDestroy run), stops routines
    /// and tasks, drops posts and timers, runs Shutdown hooks and resets time.
    /// Hooks stay registered. For quitting and between tests.
    static void shutdown();

private:
    static void frame(float unscaledDelta, double realtimeNow);
};

}  // namespace engine
