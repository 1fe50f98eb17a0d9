/*
 * Holds the frame clock in one static state, which beginFrame advances and the getters read. A new
 * time scale shows in deltaTime only after the next beginFrame, where the scaled delta is
 * computed.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct TimeState {
    float delta = 0.f;
    float unscaledDelta = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    std::int64_t frames = 0;
    float scale = 1.f;
    int targetFrameRate = 60;
};

TimeState& state() {
    static TimeState s;
    return s;
}

}  // namespace

float Time::deltaTime() { return state().delta; }
float Time::unscaledDeltaTime() { return state().unscaledDelta; }
double Time::time() { return state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::realtimeSinceStartup() { return state().realtime; }
std::int64_t Time::frameCount() { return state().frames; }
float Time::timeScale() { return state().scale; }
void Time::setTimeScale(float scale) { state().scale = std::max(0.f, scale); }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int framesPerSecond) { state().targetFrameRate = framesPerSecond; }

void Time::beginFrame(float unscaledDelta, double realtimeNow) {
    TimeState& s = state();
    // A negative step counts as 0, so neither total runs backwards. A step of 0.5 at scale 0.5
    // adds 0.5 to unscaledTime and 0.25 to time.
    s.unscaledDelta = std::max(0.f, unscaledDelta);
    s.delta = s.unscaledDelta * s.scale;
    s.unscaledTime += s.unscaledDelta;
    s.time += s.delta;
    s.realtime = realtimeNow;
    ++s.frames;
}

// Also puts the time scale back to 1 and the target rate to 60.
void Time::reset() { state() = TimeState{}; }

}  // namespace engine
