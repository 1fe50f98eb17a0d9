/*
 * Holds the process-wide analytics events and the latest attribution data. Sources raise the
 * static events and subscribers listen to them; attribution is also stored, so code that
 * subscribes late can still read it through GetAttributionData. One mutex guards that stored
 * value, not the events.
 */
#include "game/sdkfacade/AnalyticsManager.h"

#include <mutex>

SdkEvent<const GameFinishedInfo*> AnalyticsManager::OnGameFinishedEvent;
SdkEvent<const ImpressionInfo*> AnalyticsManager::OnImpressionTrackedEvent;
SdkEvent<const AdEventInfo*> AnalyticsManager::OnInterstitialLoadRequestEvent;
SdkEvent<const AdLoadedInfo*> AnalyticsManager::OnInterstitialLoadedEvent;
SdkEvent<const AdEventInfo*> AnalyticsManager::OnInterstitialShownEvent;
SdkEvent<const AdEventInfo*> AnalyticsManager::OnInterstitialClickedEvent;
SdkEvent<const AdClosedInfo*> AnalyticsManager::OnInterstitialDismissedEvent;
SdkEvent<const AdEventInfo*> AnalyticsManager::OnRewardedVideoShownEvent;
SdkEvent<const AdEventInfo*> AnalyticsManager::OnRewardedVideoClickedEvent;
SdkEvent<const AdClosedInfo*> AnalyticsManager::OnRewardedVideoClosedEvent;
SdkEvent<const PerformanceMetricsInfo*> AnalyticsManager::OnTrackPerformanceMetricsEvent;
SdkEvent<const AdEventInfo*> AnalyticsManager::OnRewardedVideoLoadRequestEvent;
SdkEvent<const AdLoadedInfo*> AnalyticsManager::OnRewardedVideoLoadedEvent;
SdkEvent<const AttributionInfo*> AnalyticsManager::OnAttributionChangedEvent;
SdkEvent<const AdReviewInfo*> AnalyticsManager::OnInterstitialAdReviewEvent;
SdkEvent<const AdReviewInfo*> AnalyticsManager::OnRewardedVideoAdReviewEvent;

namespace {
std::mutex attributionMutex;
std::optional<AttributionData> attribution;
}  // namespace

std::optional<AttributionData> AnalyticsManager::GetAttributionData() {
    std::lock_guard lock(attributionMutex);
    // Returns a copy made under the lock, so the caller's data is unaffected by a later
    // SetAttributionData.
    return attribution;
}

void AnalyticsManager::SetAttributionData(const AttributionData& data) {
    {
        std::lock_guard lock(attributionMutex);
        attribution = data;
    }
    // Raised after the inner scope has released the lock: std::mutex is not recursive, so a
    // handler calling GetAttributionData on this thread must not find it held. The data is already
    // stored by then. The pointer refers to the caller's argument, and handlers that need UserId
    // have to fetch the full data.
    OnAttributionChangedEvent.raise(&data.Info);
}

void AnalyticsManager::Reset() {
    {
        std::lock_guard lock(attributionMutex);
        attribution.reset();
    }
    // Events are cleared one by one, so a newly added event needs its own line here or its
    // subscriptions outlive a reset.
    OnGameFinishedEvent.clear();
    OnImpressionTrackedEvent.clear();
    OnInterstitialLoadRequestEvent.clear();
    OnInterstitialLoadedEvent.clear();
    OnInterstitialShownEvent.clear();
    OnInterstitialClickedEvent.clear();
    OnInterstitialDismissedEvent.clear();
    OnRewardedVideoShownEvent.clear();
    OnRewardedVideoClickedEvent.clear();
    OnRewardedVideoClosedEvent.clear();
    OnTrackPerformanceMetricsEvent.clear();
    OnRewardedVideoLoadRequestEvent.clear();
    OnRewardedVideoLoadedEvent.clear();
    OnAttributionChangedEvent.clear();
    OnInterstitialAdReviewEvent.clear();
    OnRewardedVideoAdReviewEvent.clear();
}
