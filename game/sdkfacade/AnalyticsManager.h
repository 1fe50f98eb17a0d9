#pragma once

#include "game/sdkfacade/AnalyticsEvents.h"
#include "game/sdkfacade/SdkEvent.h"

#include <optional>
#include <string>

/// The attribution service's view of this install.
struct AttributionData {
    std::string UserId;    ///< the attribution service's id of this install
    AttributionInfo Info;  ///< source of the install
};

/// The SDK's analytics events. Ad lifecycle events come on the mediation's worker thread; game-finished and
/// performance events on the main thread; attribution on either. Payload pointers are null when the source
/// gave no payload and are valid only during the call.
class AnalyticsManager {
public:
    static SdkEvent<const GameFinishedInfo*> OnGameFinishedEvent;                   ///< a level ended
    static SdkEvent<const ImpressionInfo*> OnImpressionTrackedEvent;                ///< an impression was paid
    static SdkEvent<const AdEventInfo*> OnInterstitialLoadRequestEvent;             ///< an interstitial is requested
    static SdkEvent<const AdLoadedInfo*> OnInterstitialLoadedEvent;                 ///< an interstitial has loaded
    static SdkEvent<const AdEventInfo*> OnInterstitialShownEvent;                   ///< an interstitial is on screen
    static SdkEvent<const AdEventInfo*> OnInterstitialClickedEvent;                 ///< the interstitial was tapped
    static SdkEvent<const AdClosedInfo*> OnInterstitialDismissedEvent;              ///< the interstitial was dismissed
    static SdkEvent<const AdEventInfo*> OnRewardedVideoShownEvent;                  ///< a rewarded video is on screen
    static SdkEvent<const AdEventInfo*> OnRewardedVideoClickedEvent;                ///< the rewarded video was tapped
    static SdkEvent<const AdClosedInfo*> OnRewardedVideoClosedEvent;                ///< the rewarded video was closed
    static SdkEvent<const PerformanceMetricsInfo*> OnTrackPerformanceMetricsEvent;  ///< frame-quality report
    static SdkEvent<const AdEventInfo*> OnRewardedVideoLoadRequestEvent;            ///< a rewarded video is requested
    static SdkEvent<const AdLoadedInfo*> OnRewardedVideoLoadedEvent;                ///< a rewarded video has loaded
    static SdkEvent<const AttributionInfo*> OnAttributionChangedEvent;              ///< install attribution changed
    static SdkEvent<const AdReviewInfo*> OnInterstitialAdReviewEvent;   ///< review of the interstitial shown
    static SdkEvent<const AdReviewInfo*> OnRewardedVideoAdReviewEvent;  ///< review of the rewarded video shown

    /// The attribution data, or nullopt while the attribution service has none. Safe from any thread.
    static std::optional<AttributionData> GetAttributionData();
    /// Replaces the attribution data and raises OnAttributionChangedEvent (SDK-internal and tests).
    static void SetAttributionData(const AttributionData& data);
    /// Forgets the attribution data and drops every subscription (tests).
    static void Reset();
};
