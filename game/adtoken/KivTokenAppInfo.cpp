/*
 * Holds the app side of the token: figures fixed once at construction, and figures that events
 * change during the run. The constructor reads storage and settings, and keeps the start time and
 * the game count as baselines for the later differences. The update methods then write to atomics
 * or swap a whole value, while the getters compute their result from those at the moment of the
 * call. Attribution alone also goes back to storage, so the next run starts with the last known
 * values.
 */
#include "game/adtoken/KivTokenAppInfo.h"

#include "engine/core/Version.h"
#include "game/adtoken/KivSaturating.h"
#include "game/adtoken/KivTokenConstants.h"
#include "game/adtoken/KivTokenHelper.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/AnalyticsSettings.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/AnalyticsUserIdHelper.h"
#include "game/sdkfacade/MainThreadExecutor.h"
#include "game/sdkfacade/PelkinConfig.h"
#include "game/sdkfacade/PelkinPlatform.h"

#include <chrono>

namespace Pelkin::KIV::Internal {

using Json = nlohmann::ordered_json;

KivTokenAppInfo::KivTokenAppInfo()
    : _startTime(KivClock::Now()),
      _analyticStorage(AnalyticsStorageHelper::Instance()),
      session(AnalyticsSessionManager::GetCurrentSession()),
      _attributionData(KivTokenHelper::GetAttributionData(std::string(ATTRIBUTION_DATA_KEY))) {
    // Without a stored first launch the date stays nullopt, and the token then leaves its key out.
    if (auto first = _analyticStorage.GetFirstLaunchDate()) firstAppLaunchDate = KivTokenHelper::FormatDate(*first);
    sessionStartDate = KivTokenHelper::FormatDate(_startTime);
    // This call swaps the stored date for the new one, so it belongs here once per run and after
    // sessionStartDate is set; a second call would return this run's own date.
    previousSessionStartDate =
        KivTokenHelper::GetAndUpdateSessionDate(std::string(SESSION_START_DATE_KEY), sessionStartDate);
    appOpenCount = _analyticStorage.GetAppLaunchCount();
    // Baseline for GameCount: with 120 games now and 123 later, the run's count is 123 - 120 = 3.
    _initialGameCount = _analyticStorage.GetGameCount();
    engineVersion = std::string(engine::engineVersion);
    gravletVersion = std::string(PelkinConfig::Version);
    zubUserId = TextOrNull(AnalyticsUserIdHelper::GetUserId());
    if (PelkinPlatform::IsIOS()) appStoreId = TextOrNull(AnalyticsSettings::AppStoreId());
}

void KivTokenAppInfo::UpdateInfo(const GameFinishedInfo* parameters) {
    if (!parameters) return;
    if (parameters->status) SaturatingAdd(gameWonCount, 1);
    // Each game is cut to whole seconds on its own, so two games of 1900 ms add 1 + 1 = 2, not 3.
    SaturatingAdd(playTime, parameters->gameDuration / KivTokenConstants::MILLIS_PER_SECOND);
}

void KivTokenAppInfo::UpdateInfo(const PerformanceMetricsInfo* metrics) {
    if (!metrics) return;
    // The figures replace the earlier ones instead of adding up. The two stores are separate, so a
    // reader in between can see the new bad count with the old terrible one.
    badFrames.store(metrics->BadFrames, std::memory_order_relaxed);
    terribleFrames.store(metrics->TerribleFrames, std::memory_order_relaxed);
}

void KivTokenAppInfo::UpdateAttributionInfo(const AttributionInfo* info) {
    if (!info) return;
    KivAttributionData data;
    data.Campaign = TextOrNull(info->Campaign);
    data.Network = TextOrNull(info->Network);
    data.CostAmount = info->CostAmount;
    data.CostType = TextOrNull(info->CostType);
    data.CostCurrency = TextOrNull(info->CostCurrency);
    _attributionData.Store(data);
    // The lambda holds its own copy of the data, so the save doesn't depend on info still being
    // valid when it runs.
    MainThreadExecutor::Execute(
        [data] { KivTokenHelper::SaveAttributionData(std::string(ATTRIBUTION_DATA_KEY), data); });
}

int KivTokenAppInfo::TimeSinceStartup() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(KivClock::Now() - _startTime).count();
    // Also covers the first second, where the cast has already cut the time to 0.
    if (elapsed <= 0) return 0;
    return ClampToInt(elapsed);
}

KivGameCount KivTokenAppInfo::GameCount() const {
    KivGameCount count;
    count.TotalSinceInstall = _analyticStorage.GetGameCount();
    count.SessionCount = count.TotalSinceInstall - _initialGameCount;
    return count;
}

Json KivTokenAppInfo::PerfMetrics() const {
    KivPerfMetrics metrics;
    metrics.BadFrames = badFrames.load(std::memory_order_relaxed);
    metrics.TerribleFrames = terribleFrames.load(std::memory_order_relaxed);
    return metrics.ToDictionary();
}

Json KivTokenAppInfo::AttributionData() const {
    auto data = _attributionData.Load();
    return data ? data->ToDictionary() : Json::object();
}

std::optional<std::string> KivTokenAppInfo::AttributionUserId() {
    // An empty cached id counts as unknown, so each call asks the service again until it gives a
    // non-empty id; from then on the cached one is returned.
    if (auto cached = _attributionUserId.Load(); cached && !cached->empty()) return *cached;
    auto attribution = AnalyticsManager::GetAttributionData();
    if (!attribution || attribution->UserId.empty()) return std::nullopt;
    _attributionUserId.Store(attribution->UserId);
    return attribution->UserId;
}

}  // namespace Pelkin::KIV::Internal
