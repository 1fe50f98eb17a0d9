#pragma once

#include "game/adtoken/KivTokenAdsInfo.h"
#include "game/adtoken/KivTokenAppInfo.h"
#include "game/sdkfacade/AnalyticsEvents.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

namespace Pelkin::KIV::Internal {

/// Ties the token records to the SDK's analytics events and sends the token to the ad network's plugin at start
/// and whenever an ad is requested or has loaded. One per run, started by the bridge; it lives as long as its
/// subscriptions (which keep it), i.e. until the app ends.
class KivTokenGenerator : public std::enable_shared_from_this<KivTokenGenerator> {
public:
    /// Tag of the error lines.
    static constexpr std::string_view TAG = "KivTokenGenerator";

    /// Creates the records, subscribes to the events and sends the first token. Failures are logged and
    /// reported; the generator is left as far as it got. Call once, on a generator owned by a shared_ptr.
    void Start();
    /// Subscribes the sixteen handlers, in order.
    void RegisterEvents();
    /// Builds the token and hands it to KivSdk::SetExtraParameters; a failure is logged and nothing is sent.
    void SendSdkExtrasParameters();
    /// The token now: forty keys in order, texts only when not empty, objects only when present.
    nlohmann::ordered_json BuildToken() const;

    void OnGameFinished(const GameFinishedInfo* info);                             ///< game finished
    void OnImpressionTrackedEvent(const ImpressionInfo* info);                     ///< impression paid
    void OnInterstitialLoadRequestEvent(const AdEventInfo* info);                  ///< "fs" requested; sends
    void OnInterstitialLoadedEvent(const AdLoadedInfo* info);                      ///< "fs" loaded; sends
    void OnInterstitialShownEvent(const AdEventInfo* info);                        ///< "fs" shown
    void OnInterstitialClickedEvent(const AdEventInfo* info);                      ///< "fs" clicked
    void OnInterstitialDismissedEvent(const AdClosedInfo* info);                   ///< "fs" closed
    void OnRewardedVideoShownEvent(const AdEventInfo* info);                       ///< "rv" shown
    void OnRewardedVideoClickedEvent(const AdEventInfo* info);                     ///< "rv" clicked
    void OnRewardedVideoClosedEvent(const AdClosedInfo* info);                     ///< "rv" closed
    void TrackPerformanceMetrics(const PerformanceMetricsInfo* info);              ///< frame-quality figures
    void OnRewardedLoadRequestEvent(const AdEventInfo* info);                      ///< "rv" requested; sends
    void OnRewardedVideoLoadedEvent(const AdLoadedInfo* info);                     ///< "rv" loaded; sends
    void OnAttributionChangedEvent(const AttributionInfo* info);                   ///< attribution changed
    void OnInterstitialAdReviewEvent(const AdReviewInfo* info);                    ///< "fs" review
    void OnRewardedVideoAdReviewEvent(const AdReviewInfo* info);                   ///< "rv" review
    void OnLoadRequestEvent(std::string_view placement, const AdEventInfo* info);  ///< update, then send
    void OnAdLoadedEvent(std::string_view placement, const AdLoadedInfo* info);    ///< update, then send

    /// The records (null before Start made them).
    const KivTokenAppInfo* AppInfo() const { return _appInfo.get(); }
    /// The records (null before Start made them).
    const KivTokenAdsInfo* AdsInfo() const { return _adsInfo.get(); }

private:
    std::unique_ptr<KivTokenAppInfo> _appInfo;
    std::unique_ptr<KivTokenAdsInfo> _adsInfo;
};

}  // namespace Pelkin::KIV::Internal
