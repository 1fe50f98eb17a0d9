/*
 * Parks suspended task delays in one process-wide list and resumes them from the frame loop.
 * Awaiting a delay records its deadline and adds it to the list; resumeDue later takes out those
 * that are due or cancelled and resumes their coroutines. A cancelled delay throws TaskCancelled
 * on resumption, which unhandled_exception turns into the task's final state if the body lets it
 * escape. The list holds plain pointers into suspended coroutine frames, without a lock.
 */
#include "engine/async/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <vector>

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-6;

struct TaskState {
    std::vector<TaskDelay*> waiting;
    std::vector<TaskDelay*> due;  // reused every frame
};

TaskState& state() {
    static TaskState s;
    return s;
}

}  // namespace

void detail::TaskPromiseBase::unhandled_exception() noexcept {
    // Rethrows the exception in flight so the handlers can sort it by type. A fault is logged only
    // when no task awaits this one yet; an awaiting task gets it rethrown from await_resume.
    try {
        throw;
    } catch (const TaskCancelled&) {
        state = State::Cancelled;
    } catch (const std::exception& e) {
        state = State::Faulted;
        error = std::current_exception();
        if (!continuation) Log::error("A task ended with an exception: {}", e.what());
    } catch (...) {
        state = State::Faulted;
        error = std::current_exception();
        if (!continuation) Log::error("A task ended with an unknown exception");
    }
}

bool TaskDelay::await_suspend(std::coroutine_handle<> task) {
    // Returning false continues the coroutine without suspending, so await_resume throws straight
    // away and the delay never enters the list.
    if (token.isCancellationRequested()) {
        cancelled = true;
        return false;
    }
    waiting = task;
    sinceFrame = Time::frameCount();
    switch (clock) {
        case Clock::ScaledSeconds: until = Time::time() + amount; break;
        case Clock::RealSeconds: until = Time::realtimeSinceStartup() + amount; break;
        case Clock::Frames: until = static_cast<double>(sinceFrame) + amount; break;
    }
    TaskScheduler::add(*this);
    return true;
}

bool TaskDelay::isDue() const {
    // Even a zero-second delay lasts until a later frame. With delayFrames(2) begun on frame 10,
    // until is 12 and frame 12 is the first to pass.
    if (Time::frameCount() <= sinceFrame) return false;
    switch (clock) {
        case Clock::ScaledSeconds: return Time::time() + kTimeEpsilon >= until;
        case Clock::RealSeconds: return Time::realtimeSinceStartup() + kTimeEpsilon >= until;
        case Clock::Frames: return static_cast<double>(Time::frameCount()) >= until;
    }
    return true;
}

void TaskScheduler::add(TaskDelay& delay) { state().waiting.push_back(&delay); }

void TaskScheduler::resumeDue() {
    TaskState& s = state();
    s.due.clear();
    std::size_t kept = 0;
    for (TaskDelay* delay : s.waiting) {
        if (delay->token.isCancellationRequested()) delay->cancelled = true;
        if (delay->cancelled || delay->isDue()) s.due.push_back(delay);
        else s.waiting[kept++] = delay;
    }
    s.waiting.resize(kept);
    // Tasks resumed here may wait again; those waits join `waiting` for later frames.
    std::vector<TaskDelay*> batch;
    batch.swap(s.due);
    // A resumed coroutine may destroy its delay, so the pointer must not be used after this call.
    for (TaskDelay* delay : batch) delay->waiting.resume();
    batch.clear();
    if (s.due.capacity() < batch.capacity()) s.due.swap(batch);
}

void TaskScheduler::cancelAll() {
    TaskState& s = state();
    // A task that catches the cancellation and waits again lands in the emptied list and is
    // cancelled by the next pass.
    while (!s.waiting.empty()) {
        std::vector<TaskDelay*> batch;
        batch.swap(s.waiting);
        for (TaskDelay* delay : batch) {
            delay->cancelled = true;
            delay->waiting.resume();
        }
    }
}

int TaskScheduler::waitingCount() { return static_cast<int>(state().waiting.size()); }

}  // namespace engine
