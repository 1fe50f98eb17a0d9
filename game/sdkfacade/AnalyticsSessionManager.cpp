/*
 * Starts the run's session on first request and hands out copies of it, with a mutex ensuring that
 * simultaneous first calls count once.
 */
#include "game/sdkfacade/AnalyticsSessionManager.h"

#include "engine/storage/Settings.h"
#include "game/sdkfacade/RandomId.h"

#include <limits>
#include <mutex>
#include <optional>

namespace {
const std::string sessionCountKey = "Gravlet.SessionCount";
std::mutex sessionMutex;
std::optional<AnalyticsSession> current;
}  // namespace

AnalyticsSession AnalyticsSessionManager::GetCurrentSession() {
    std::lock_guard lock(sessionMutex);
    if (!current) {
        const int stored = engine::Settings::getInt(sessionCountKey, 0);
        // A stored -3 counts as 0 and gives 1; the int maximum stays put, since adding 1 would
        // overflow.
        const int count = stored == std::numeric_limits<int>::max() ? stored : std::max(stored, 0) + 1;
        engine::Settings::setInt(sessionCountKey, count);
        current = AnalyticsSession{makeRandomId(), count};
    }
    return *current;
}

void AnalyticsSessionManager::ResetForTests() {
    std::lock_guard lock(sessionMutex);
    // The stored count remains, so the next session continues from it.
    current.reset();
}
