#pragma once

#include "game/adtoken/KivClock.h"
#include "game/adtoken/KivShared.h"
#include "game/adtoken/KivTokenValues.h"
#include "game/sdkfacade/AnalyticsEvents.h"
#include "game/sdkfacade/AnalyticsSessionManager.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

class IAnalyticStorage;

namespace Pelkin::KIV::Internal {

/// App and play statistics of the token. Created once per run; its updates come from the SDK's events on any
/// thread and the token reads it from any thread, so every changing value is atomic or swapped whole.
class KivTokenAppInfo {
public:
    /// Key of the last run's start date.
    static constexpr std::string_view SESSION_START_DATE_KEY = "session_start_date_key";
    /// Key of the last known attribution.
    static constexpr std::string_view ATTRIBUTION_DATA_KEY = "attribution_data_key";

    /// Reads the session, stored attribution, launch figures and versions, and stores this run's start date.
    KivTokenAppInfo();

    /// A game finished: counts a win and adds its whole seconds of play. Null is ignored.
    void UpdateInfo(const GameFinishedInfo* parameters);
    /// New frame-quality figures. Null is ignored.
    void UpdateInfo(const PerformanceMetricsInfo* metrics);
    /// New attribution; it is stored on the main thread. Null is ignored.
    void UpdateAttributionInfo(const AttributionInfo* info);

    /// Whole seconds since this record was created; 0 when the clock went back.
    int TimeSinceStartup() const;
    /// Games since install and in this run.
    KivGameCount GameCount() const;
    /// {"bad_frames", "terrible_frames"}.
    nlohmann::ordered_json PerfMetrics() const;
    /// The attribution's present values (may be an empty object).
    nlohmann::ordered_json AttributionData() const;
    /// The attribution service's id of this install, or nullopt while it has none; cached once known.
    std::optional<std::string> AttributionUserId();

    const std::string& EngineVersion() const { return engineVersion; }    ///< engine version
    const std::string& GravletVersion() const { return gravletVersion; }  ///< publisher SDK version
    const std::optional<std::string>& FirstAppLaunchDate() const { return firstAppLaunchDate; }  ///< install date
    const std::optional<std::string>& ZubUserId() const { return zubUserId; }                    ///< analytics user id
    const std::string& SessionStartDate() const { return sessionStartDate; }  ///< this run's start date
    const std::optional<std::string>& PreviousSessionStartDate() const {
        return previousSessionStartDate;
    }                                                                            ///< last run's
    int AppOpenCountSinceInstall() const { return appOpenCount; }                ///< launches since install
    const std::optional<std::string>& AppStoreId() const { return appStoreId; }  ///< iOS store id; none on Android
    const AnalyticsSession& Session() const { return session; }                  ///< this run's analytics session
    int PlayTime() const { return playTime.load(std::memory_order_relaxed); }    ///< seconds of play in this run
    void SetPlayTime(int seconds) { playTime.store(seconds, std::memory_order_relaxed); }  ///< sets PlayTime
    int GameWonCount() const { return gameWonCount.load(std::memory_order_relaxed); }      ///< levels won in this run
    void SetGameWonCount(int count) { gameWonCount.store(count, std::memory_order_relaxed); }  ///< sets GameWonCount

private:
    KivClock::TimePoint _startTime;
    IAnalyticStorage& _analyticStorage;
    AnalyticsSession session;
    std::atomic<int> badFrames{0};
    std::atomic<int> terribleFrames{0};
    KivShared<KivAttributionData> _attributionData;
    std::optional<std::string> firstAppLaunchDate;
    std::string sessionStartDate;
    std::optional<std::string> previousSessionStartDate;
    int appOpenCount = 0;
    int _initialGameCount = 0;
    std::string engineVersion;
    std::string gravletVersion;
    std::optional<std::string> zubUserId;
    std::optional<std::string> appStoreId;
    std::atomic<int> playTime{0};
    std::atomic<int> gameWonCount{0};
    KivShared<std::string> _attributionUserId;
};

}  // namespace Pelkin::KIV::Internal
