#pragma once

#include <cstdint>

namespace engine {

/// Frame time as the frame loop sets it. Logic reads time only from here (or
/// from arguments), never from the clock, so tests can step it by hand.
class Time {
public:
    /// Scaled seconds of the current frame (unscaled delta × time scale).
    static float deltaTime();
    /// Seconds of the current frame, ignoring the time scale.
    static float unscaledDeltaTime();
    /// Scaled seconds since the loop started, at the start of this frame.
    static double time();
    /// Unscaled seconds since the loop started, at the start of this frame.
    static double unscaledTime();
    /// Real seconds since start-up. In fixed-step runs it advances by each step.
    static double realtimeSinceStartup();
    /// Number of frames started so far.
    static std::int64_t frameCount();
    /// Multiplier from unscaled to scaled time; 0 freezes scaled time.
    static float timeScale();
    /// Sets the time scale; negative values are treated as 0.
    static void setTimeScale(float scale);
    /// Frame rate the real-time driver aims for.
    static int targetFrameRate();
    /// Sets the target frame rate; values below 1 mean "as fast as possible".
    static void setTargetFrameRate(int framesPerSecond);

    /// Called by the frame loop at the start of each frame.
    static void beginFrame(float unscaledDelta, double realtimeNow);
    /// Back to a freshly started process (tests).
    static void reset();
};

}  // namespace engine
