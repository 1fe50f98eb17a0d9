/*
 * Hands out one random id per install; the lock spans read, creation and save, so two first
 * callers cannot get different ids.
 */
#include "game/sdkfacade/AnalyticsUserIdHelper.h"

#include "engine/storage/Settings.h"
#include "game/sdkfacade/RandomId.h"

#include <mutex>

std::string AnalyticsUserIdHelper::GetUserId() {
    static std::mutex mutex;
    static const std::string key = "Gravlet.UserId";
    std::lock_guard lock(mutex);
    std::string id = engine::Settings::getString(key);
    if (id.empty()) {
        id = makeRandomId();
        engine::Settings::setString(key, id);
    }
    return id;
}
