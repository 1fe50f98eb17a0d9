/*
 * Keeps one process-wide list of running timers and advances them by the seconds of each frame.
 * Starting a timer adds it to the list; stopping, disposing or destroying it takes it out.
 * Callbacks may do any of these during a pass, so removal then only blanks the entry, and the pass
 * compacts the list at its end. Nothing here locks, so timers belong to one thread.
 */
#include "engine/async/FrameTimer.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::vector<FrameTimer*> running;  // null entries are removed after a pass
    bool stepping = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

FrameTimer::FrameTimer(float duration, float tickInterval, bool loop)
    : length(duration), interval(tickInterval), loop(loop) {}

FrameTimer::~FrameTimer() { unregister(); }

void FrameTimer::start() {
    elapsedSeconds = 0.f;
    tickCount = 0;
    // A timer already running just begins again from zero; a second entry would step it twice per
    // frame.
    if (running) return;
    running = true;
    registry().running.push_back(this);
}

void FrameTimer::stop() {
    if (!running) return;
    // Leaves the list before the callback runs, so onStopped can call start() again.
    unregister();
    invoke(onStopped);
}

void FrameTimer::dispose() {
    unregister();
    // A callback may dispose its own timer; clearing it then would destroy the
    // running function, so the clearing waits until the callback returns.
    if (callbackDepth > 0) {
        disposePending = true;
        return;
    }
    onTick = nullptr;
    onStopped = nullptr;
}

void FrameTimer::invoke(Callback& callback) {
    if (!callback) return;
    ++callbackDepth;
    callback(*this);
    if (--callbackDepth == 0 && disposePending) {
        disposePending = false;
        onTick = nullptr;
        onStopped = nullptr;
    }
}

void FrameTimer::step(float seconds) {
    if (!running) return;
    elapsedSeconds += seconds;
    // The comparison is strict: with an interval of 0.5, an elapsed time of exactly 0.5 does not
    // tick yet.
    const bool tick = interval <= 0.f || elapsedSeconds / interval > static_cast<float>(tickCount + 1);
    if (tick) {
        ++tickCount;
        invoke(onTick);
    }
    // onTick may have stopped the timer, hence the second look at running. A loop keeps its
    // overshoot: 1.2 elapsed of a length of 1 goes on from 0.2.
    if (running && elapsedSeconds >= length) {
        if (loop) {
            elapsedSeconds -= length;
            tickCount = 0;
        } else {
            stop();
        }
    }
}

void FrameTimer::unregister() {
    if (!running) return;
    running = false;
    Registry& r = registry();
    auto it = std::find(r.running.begin(), r.running.end(), this);
    if (it == r.running.end()) return;
    if (r.stepping) *it = nullptr;
    else r.running.erase(it);
}

void FrameTimer::stepAll(float seconds) {
    Registry& r = registry();
    r.stepping = true;
    // Timers started during the pass wait for the next step.
    const std::size_t count = r.running.size();
    // Goes by index because a callback that starts a timer may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i)
        if (FrameTimer* timer = r.running[i]) timer->step(seconds);
    r.stepping = false;
    std::erase(r.running, nullptr);
}

void FrameTimer::stopAllSilently() {
    Registry& r = registry();
    for (FrameTimer* timer : r.running)
        if (timer) timer->running = false;
    r.running.clear();
}

}  // namespace engine
