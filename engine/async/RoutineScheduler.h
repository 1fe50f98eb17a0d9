#pragma once

#include "engine/async/Routine.h"

namespace engine {

class Component;

/// Runs every started routine. Engine-internal; components use startRoutine.
class RoutineScheduler {
public:
    /// Starts `routine` for `owner` and runs it up to its first wait.
    static RoutineHandle start(Component& owner, Routine routine);
    /// Stops a routine (and any routine it is waiting on); it never resumes.
    static void stop(RoutineHandle handle);
    /// Stops every routine of `owner`.
    static void stopAllOwnedBy(Component& owner);
    /// Resumes every routine whose wait is over; once per frame, after Update.
    static void resumeDue();
    /// Stops every routine (shutdown and tests).
    static void stopAll();
    /// How many routines are running.
    static int runningCount();
    /// Whether `handle` names a running routine.
    static bool isRunning(RoutineHandle handle);

private:
    friend class Routine;
    static void resume(std::uint32_t slot);
    static void finish(std::uint32_t slot, bool completed);
    static bool isDue(const RoutineWait& wait);
    static std::uint32_t currentSlot();
};

}  // namespace engine
