#include "engine/async/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>
#include <vector>

namespace engine {
namespace {

// Tolerance for seconds waits, so that accumulated fixed steps (0.1 + 0.1 + ...)
// reach a deadline in the frame they should.
constexpr double kTimeEpsilon = 1e-6;

struct Entry {
    std::coroutine_handle<Routine::promise_type> handle;
    Component* owner = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t parentSlot = 0;  // a routine waiting for this one to end
    bool live = false;
    bool running = false;        // inside resume() right now
    bool stopRequested = false;  // stop came while running; finish after it suspends
};

struct SchedulerState {
    std::vector<Entry> entries{Entry{}};  // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    int runningCount = 0;
};

SchedulerState& state() {
    static SchedulerState s;
    return s;
}

}  // namespace

bool RoutineHandle::isRunning() const { return RoutineScheduler::isRunning(*this); }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("A routine ended with an exception: {}", e.what());
    } catch (...) {
        Log::error("A routine ended with an unknown exception");
    }
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    const std::uint32_t parentSlot = parent.promise().slot;
    Entry& parentEntry = state().entries[parentSlot];
    // The parent waits before the child runs, so a child that stops its
    // parent's owner finds a consistent state.
    detail::suspendOn(parent, RoutineWait::Kind::Routine);
    RoutineHandle child = RoutineScheduler::start(*parentEntry.owner, std::move(*this));
    parent.promise().wait.routine = child;
    if (!child.isRunning()) return false;
    state().entries[child.slot].parentSlot = parentSlot;
    return true;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    SchedulerState& s = state();
    std::uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    Entry& e = s.entries[slot];
    e.handle = std::exchange(routine.handle, {});
    e.owner = &owner;
    e.parentSlot = 0;
    e.live = true;
    e.running = false;
    e.stopRequested = false;
    e.handle.promise().slot = slot;
    ++owner.routineCount;
    ++s.runningCount;
    const RoutineHandle handle{slot, e.generation};
    resume(slot);
    return handle;
}

void RoutineScheduler::resume(std::uint32_t slot) {
    SchedulerState& s = state();
    s.entries[slot].running = true;
    s.entries[slot].handle.resume();
    // The routine may have started others; the vector may have moved.
    Entry& e = s.entries[slot];
    e.running = false;
    if (e.stopRequested) finish(slot, false);
    else if (e.handle.done()) finish(slot, true);
}

void RoutineScheduler::finish(std::uint32_t slot, bool completed) {
    SchedulerState& s = state();
    Entry& e = s.entries[slot];
    if (!e.live) return;
    e.live = false;
    const RoutineWait wait = e.handle.promise().wait;
    const std::uint32_t parentSlot = e.parentSlot;
    e.handle.destroy();
    e.handle = {};
    --e.owner->routineCount;
    --s.runningCount;
    ++s.entries[slot].generation;
    s.freeSlots.push_back(slot);
    // A routine stopped while it waited on a child takes the child with it.
    if (!completed && wait.kind == RoutineWait::Kind::Routine) stop(wait.routine);
    // A child that ended normally hands control back to its parent in the same
    // frame; a stopped child lets the parent go on at its next check.
    if (completed && parentSlot != 0) {
        Entry& parent = s.entries[parentSlot];
        if (parent.live && !parent.running && !parent.stopRequested &&
            parent.handle.promise().wait.kind == RoutineWait::Kind::Routine &&
            parent.handle.promise().wait.routine.slot == slot)
            resume(parentSlot);
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!isRunning(handle)) return;
    Entry& e = state().entries[handle.slot];
    if (e.stopRequested) return;
    e.stopRequested = true;
    if (!e.running) finish(handle.slot, false);
}

void RoutineScheduler::stopAllOwnedBy(Component& owner) {
    SchedulerState& s = state();
    for (std::uint32_t slot = 1; slot < s.entries.size() && owner.routineCount > 0; ++slot) {
        const Entry& e = s.entries[slot];
        if (e.live && e.owner == &owner) stop({slot, e.generation});
    }
}

bool RoutineScheduler::isDue(const RoutineWait& wait) {
    const bool laterFrame = Time::frameCount() > wait.sinceFrame;
    switch (wait.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::NextFrame: return laterFrame;
        case RoutineWait::Kind::ScaledSeconds: return laterFrame && Time::time() + kTimeEpsilon >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return laterFrame && Time::realtimeSinceStartup() + kTimeEpsilon >= wait.until;
        case RoutineWait::Kind::Condition: return laterFrame && wait.condition(wait.context);
        case RoutineWait::Kind::Routine: return !wait.routine.isRunning();
    }
    return true;
}

void RoutineScheduler::resumeDue() {
    SchedulerState& s = state();
    const std::size_t count = s.entries.size();
    for (std::uint32_t slot = 1; slot < count; ++slot) {
        const Entry& e = s.entries[slot];
        if (!e.live || e.running || e.stopRequested) continue;
        if (!isDue(e.handle.promise().wait)) continue;
        // A condition may have stopped this routine.
        const Entry& again = s.entries[slot];
        if (again.live && !again.stopRequested) resume(slot);
    }
}

void RoutineScheduler::stopAll() {
    SchedulerState& s = state();
    for (std::uint32_t slot = 1; slot < s.entries.size(); ++slot) {
        const Entry& e = s.entries[slot];
        if (e.live) stop({slot, e.generation});
    }
}

int RoutineScheduler::runningCount() { return state().runningCount; }

bool RoutineScheduler::isRunning(RoutineHandle handle) {
    const SchedulerState& s = state();
    if (handle.slot == 0 || handle.slot >= s.entries.size()) return false;
    const Entry& e = s.entries[handle.slot];
    return e.live && e.generation == handle.generation && !e.stopRequested;
}

}  // namespace engine
