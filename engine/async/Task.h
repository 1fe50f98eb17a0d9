#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Coroutine.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

/// Thrown inside a task by a wait whose token was cancelled; it unwinds the
/// task (and any task awaiting it), so none of the remaining steps run.
struct TaskCancelled : std::exception {
    const char* what() const noexcept override { return "task cancelled"; }
};

namespace detail {

struct TaskPromiseBase {
    enum class State : std::uint8_t { Running, Done, Cancelled, Faulted };
    State state = State::Running;
    bool detached = false;  // nobody holds the Task: the frame frees itself when it ends
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            TaskPromiseBase& p = h.promise();
            std::coroutine_handle<> next = p.continuation ? p.continuation : std::noop_coroutine();
            if (p.detached) h.destroy();
            return next;
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
        state = State::Done;
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() { state = State::Done; }
};

}  // namespace detail

/// A coroutine not tied to any component. It starts at once and runs up to its
/// first wait; it may be dropped (it goes on by itself) or awaited by another
/// task, which then gets its value or its cancellation.
template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            release();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { release(); }

    /// Ended in any way: completed, cancelled or failed.
    bool isDone() const { return !handle || handle.done(); }
    /// Ended by a cancelled wait.
    bool isCancelled() const { return handle && state() == State::Cancelled; }
    /// Ended by an exception other than cancellation.
    bool isFaulted() const { return handle && state() == State::Faulted; }
    /// Completed normally.
    bool isCompleted() const { return handle && state() == State::Done; }
    /// The value of a completed task (non-void tasks).
    template <typename U = T>
        requires(!std::is_void_v<U>)
    const U& result() const {
        return *handle.promise().value;
    }

    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { handle.promise().continuation = waiting; }
    decltype(auto) await_resume() {
        auto& p = handle.promise();
        if (p.state == State::Cancelled) throw TaskCancelled{};
        if (p.state == State::Faulted) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

private:
    using State = detail::TaskPromiseBase::State;
    explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
    State state() const { return handle.promise().state; }
    void release() {
        if (!handle) return;
        if (handle.done()) handle.destroy();
        else handle.promise().detached = true;
        handle = {};
    }
    std::coroutine_handle<promise_type> handle;
};

/// A task wait: ends on a later frame, or throws TaskCancelled into the task
/// when its token is cancelled first (checked once per frame).
class TaskDelay {
public:
    enum class Clock : std::uint8_t { ScaledSeconds, RealSeconds, Frames };

    TaskDelay(Clock clock, double amount, CancellationToken token)
        : clock(clock), amount(amount), token(std::move(token)) {}

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> task);
    void await_resume() const {
        if (cancelled) throw TaskCancelled{};
    }

private:
    friend class TaskScheduler;
    bool isDue() const;

    Clock clock;
    double amount;
    CancellationToken token;
    double until = 0.0;
    std::int64_t sinceFrame = 0;
    bool cancelled = false;
    std::coroutine_handle<> waiting;
};

/// Waits `seconds` of scaled game time.
inline TaskDelay delaySeconds(float seconds, CancellationToken token = {}) {
    return {TaskDelay::Clock::ScaledSeconds, seconds, std::move(token)};
}
/// Waits `seconds` of real time.
inline TaskDelay delayRealtime(float seconds, CancellationToken token = {}) {
    return {TaskDelay::Clock::RealSeconds, seconds, std::move(token)};
}
/// Waits `frames` frames (at least one).
inline TaskDelay delayFrames(int frames, CancellationToken token = {}) {
    return {TaskDelay::Clock::Frames, static_cast<double>(frames < 1 ? 1 : frames), std::move(token)};
}

/// Resumes waiting tasks. Engine-internal; the frame loop drives it.
class TaskScheduler {
public:
    /// Resumes every task whose wait is over or whose token was cancelled.
    static void resumeDue();
    /// Ends every waiting task as cancelled (shutdown and tests).
    static void cancelAll();
    /// How many tasks are waiting.
    static int waitingCount();

private:
    friend class TaskDelay;
    static void add(TaskDelay& delay);
};

}  // namespace engine
