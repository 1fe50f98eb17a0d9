#pragma once

#include <chrono>
#include <functional>

namespace Pelkin::KIV::Internal {

/// The wall clock of the token records (UTC). Tests set a fixed one; the game never does.
class KivClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Now, from the set clock or the system clock. Safe from any thread while no clock is being set.
    static TimePoint Now();
    /// Uses `clock` from now on; an empty function restores the system clock. Set before any thread reads it.
    static void Set(std::function<TimePoint()> clock);
};

}  // namespace Pelkin::KIV::Internal
