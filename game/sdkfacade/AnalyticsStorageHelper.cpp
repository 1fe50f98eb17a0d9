/*
 * Keeps the analytics counters in the settings store: each getter reads its key from the store
 * when called, so nothing is cached here. The increments and the launch record share one mutex,
 * because each of them reads a value and writes back a changed one. The getters and the level
 * setter take no lock, being single store calls. Stored text that does not parse as a level number
 * or a date is dealt with when it is read, not when it is written.
 */
#include "game/sdkfacade/AnalyticsStorageHelper.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

#include <charconv>
#include <limits>
#include <mutex>

namespace {

// These names are the keys of saved data: renaming one would make existing installs lose the value
// stored under the old name.
const std::string currentLevelKey = "Gravlet.CurrentLevel";
const std::string gameCountKey = "Gravlet.GameCount";
const std::string rewardedWatchedKey = "Gravlet.RewardedVideoWatchedCount";
const std::string interstitialShownKey = "Gravlet.InterstitialShownCount";
const std::string rewardedShownKey = "Gravlet.RewardedVideoShownCount";
const std::string firstLaunchKey = "Gravlet.FirstLaunchDate";
const std::string appLaunchKey = "Gravlet.AppLaunchCount";

// Settings is thread-safe per call; the lock makes each read-modify-write whole.
class SettingsAnalyticStorage final : public IAnalyticStorage {
public:
    EventProperties GetCurrentLevel() const override {
        const std::string text = engine::Settings::getString(currentLevelKey, "1");
        // Only text that is entirely a decimal int becomes a number: "12" gives 12, while "12a",
        // an empty string or a value too large for int comes back as the stored text.
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size()) return number;
        return text;
    }
    int GetGameCount() const override { return engine::Settings::getInt(gameCountKey); }
    int GetRewardedVideoWatchedCount() const override { return engine::Settings::getInt(rewardedWatchedKey); }
    int GetShowInterstitialCount() const override { return engine::Settings::getInt(interstitialShownKey); }
    int GetShowRewardedVideoCount() const override { return engine::Settings::getInt(rewardedShownKey); }
    std::optional<std::chrono::system_clock::time_point> GetFirstLaunchDate() const override {
        const std::string text = engine::Settings::getString(firstLaunchKey);
        long long millis = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), millis);
        // Absent or partly numeric text such as "170x" counts as no date, so the next
        // RecordAppLaunch writes a new one.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        // The clock counts finer than milliseconds: a stored value beyond its range would overflow on the way.
        using Clock = std::chrono::system_clock;
        // With a nanosecond clock this is 9223372036854 ms.
        constexpr auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count();
        if (millis > limit || millis < -limit) {
            engine::Log::warning("{0} {1} is outside the clock's range; ignored", firstLaunchKey, text);
            return std::nullopt;
        }
        return Clock::time_point(std::chrono::milliseconds(millis));
    }
    int GetAppLaunchCount() const override { return engine::Settings::getInt(appLaunchKey); }

    void SetCurrentLevel(const std::string& levelNumber) override {
        engine::Settings::setString(currentLevelKey, levelNumber);
    }
    void IncrementGameCount() override { increment(gameCountKey); }
    void IncrementRewardedVideoWatchedCount() override { increment(rewardedWatchedKey); }
    void IncrementShowInterstitialCount() override { increment(interstitialShownKey); }
    void IncrementShowRewardedVideoCount() override { increment(rewardedShownKey); }
    void RecordAppLaunch(std::chrono::system_clock::time_point now) override {
        std::lock_guard lock(mutex);
        // GetFirstLaunchDate takes no lock, so it can be called while this non-recursive mutex is
        // held.
        if (!GetFirstLaunchDate()) {
            const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
            engine::Settings::setString(firstLaunchKey, std::to_string(millis));
        }
        incrementLocked(appLaunchKey);
    }

private:
    void increment(const std::string& key) {
        std::lock_guard lock(mutex);
        incrementLocked(key);
    }
    // The caller must hold the mutex. A negative stored value is treated as 0 and becomes 1; a
    // counter at the int maximum stays there instead of overflowing.
    static void incrementLocked(const std::string& key) {
        const int value = std::max(engine::Settings::getInt(key), 0);
        if (value < std::numeric_limits<int>::max()) engine::Settings::setInt(key, value + 1);
    }

    std::mutex mutex;
};

}  // namespace

IAnalyticStorage& AnalyticsStorageHelper::Instance() {
    static SettingsAnalyticStorage storage;
    return storage;
}
