/*
 * Reads the time through one replaceable function shared by the whole process, falling back to the
 * system clock while it is empty.
 */
#include "game/adtoken/KivClock.h"

namespace Pelkin::KIV::Internal {

namespace {
std::function<KivClock::TimePoint()> clock;
}

KivClock::TimePoint KivClock::Now() { return clock ? clock() : std::chrono::system_clock::now(); }

void KivClock::Set(std::function<TimePoint()> next) { clock = std::move(next); }

}  // namespace Pelkin::KIV::Internal
