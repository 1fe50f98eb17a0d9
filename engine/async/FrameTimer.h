#pragma once

#include <functional>

namespace engine {

/// A timer advanced by frame steps rather than the clock: each step adds the
/// step's scaled seconds to its elapsed time. It ticks at most once per step,
/// when elapsed / interval exceeds the ticks so far plus one (every step when
/// the interval is 0), and stops by itself when elapsed reaches the duration.
class FrameTimer {
public:
    using Callback = std::function<void(FrameTimer&)>;

    /// A stopped timer; `loop` restarts it at the end instead of stopping.
    FrameTimer(float duration, float tickInterval, bool loop = false);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    /// Called on each tick.
    Callback onTick;
    /// Called when the timer stops, by itself or through stop().
    Callback onStopped;

    /// Runs the timer from zero.
    void start();
    /// Stops a running timer and raises onStopped at once.
    void stop();
    /// Stops without notice and clears both callbacks.
    void dispose();
    /// Advances by one step of `seconds` (the frame loop does this for running timers).
    void step(float seconds);

    float duration() const { return length; }
    float elapsed() const { return elapsedSeconds; }
    int ticks() const { return tickCount; }
    bool isRunning() const { return running; }
    float tickInterval() const { return interval; }
    /// Changes the interval; takes effect at the next step.
    void setTickInterval(float seconds) { interval = seconds; }

    /// Steps every running timer once; the frame loop calls it after routines.
    static void stepAll(float seconds);
    /// Stops every running timer without notice (shutdown and tests).
    static void stopAllSilently();

private:
    void unregister();
    void invoke(Callback& callback);

    float length;
    float interval;
    bool loop;
    float elapsedSeconds = 0.f;
    int tickCount = 0;
    bool running = false;
    int callbackDepth = 0;
    bool disposePending = false;
};

}  // namespace engine
