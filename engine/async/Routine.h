#pragma once

#include "engine/async/Coroutine.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <utility>

namespace engine {

/// Identifies one started routine; stays valid (and reads as stopped) after it ends.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    /// Whether the routine has neither finished nor been stopped.
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }

    // Awaiting a handle waits until that routine ends or is stopped.
    bool await_ready() const { return !isRunning(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) const;
    void await_resume() const noexcept {}
};

/// What a suspended routine waits for. Filled in by the wait objects below.
struct RoutineWait {
    enum class Kind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Condition, Routine };
    Kind kind = Kind::None;
    double until = 0.0;          // seconds of game or real time
    std::int64_t sinceFrame = 0; // never resumes in the frame it suspended in
    bool (*condition)(void*) = nullptr;
    void* context = nullptr;
    RoutineHandle routine;
};

/// A frame routine: a coroutine started by a component with startRoutine. It
/// suspends on the waits below and resumes on later frames, after Update.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::uint32_t slot = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started is dropped without running.
    ~Routine();

    // Awaiting a routine inside another starts it for the same component and
    // waits until it ends; the parent goes on in the same frame.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

namespace detail {
template <typename Promise>
RoutineWait& suspendOn(std::coroutine_handle<Promise> h, RoutineWait::Kind kind) {
    RoutineWait& wait = h.promise().wait;
    wait = RoutineWait{};
    wait.kind = kind;
    wait.sinceFrame = Time::frameCount();
    return wait;
}
}  // namespace detail

/// Waits `seconds` of scaled game time (a time scale of 0 holds it).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::suspendOn(h, RoutineWait::Kind::ScaledSeconds).until = Time::time() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::suspendOn(h, RoutineWait::Kind::RealSeconds).until = Time::realtimeSinceStartup() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::suspendOn(h, RoutineWait::Kind::NextFrame);
    }
    void await_resume() const noexcept {}
};

/// Goes on at once when `predicate()` already holds, otherwise on the first
/// later frame where it does (checked once per frame, after Update).
template <typename Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : predicate(std::move(predicate)) {}
    bool await_ready() { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        RoutineWait& wait = detail::suspendOn(h, RoutineWait::Kind::Condition);
        wait.condition = [](void* p) { return (*static_cast<Predicate*>(p))(); };
        wait.context = &predicate;
    }
    void await_resume() const noexcept {}

private:
    Predicate predicate;
};

/// Waits until `target` is finished: anything with a `waitFinished(const T&)`
/// found by argument lookup (tweens provide one).
template <typename T>
auto WaitFor(T target) {
    return WaitUntil([t = std::move(target)] { return waitFinished(t); });
}

template <typename Promise>
void RoutineHandle::await_suspend(std::coroutine_handle<Promise> waiting) const {
    detail::suspendOn(waiting, RoutineWait::Kind::Routine).routine = *this;
}

}  // namespace engine
