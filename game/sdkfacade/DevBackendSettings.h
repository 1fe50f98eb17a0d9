#pragma once

#include "game/sdkfacade/AdOverlay.h"
#include "game/sdkfacade/RemoteRecord.h"
#include "game/sdkfacade/UserPurchasedProducts.h"

#include <string>
#include <string_view>
#include <vector>

/// How the development SDK behaves; read from `sdk_dev.json` in the data folder (members named as the fields
/// below, each optional) so QA and automation can steer it, and changed live from the debug menu.
struct DevBackendSettings {
    static constexpr const char* FileName = "sdk_dev.json";

    float initSeconds = 0.5f;                        ///< simulated SDK start-up
    bool rewardedAvailable = true;                   ///< rewarded videos load at all
    float rewardedLoadSeconds = 3.f;                 ///< time a rewarded video takes to load
    float rewardedDurationSeconds = 5.f;             ///< length of a rewarded video
    std::string rewardedForcedResult = "none";       ///< "none", "watched" (runs to the end) or "closed" (closes early)
    float interstitialLoadSeconds = 2.f;             ///< time an interstitial takes to load
    float interstitialMinIntervalSeconds = 30.f;     ///< pacing: least time from one interstitial to the next
    float interstitialCloseDelaySeconds = 2.f;       ///< the close button shows after this
    float interstitialDurationSeconds = 5.f;         ///< the interstitial closes itself after this
    bool bannerEnabled = true;                       ///< ShowBanner shows the placeholder strip
    bool premium = false;                            ///< the user has the premium (no-ads) status
    bool iapEnabled = true;                          ///< in-app purchases are enabled
    bool adsConsent = true;                          ///< the user consented to personalised ads
    std::string authorizationStatus = "Authorized";  ///< "NotDetermined", "Restricted", "Denied" or "Authorized"
    bool ccpaApplicable = false;                     ///< California's privacy rules apply
    bool adUnitsConfigured = true;                   ///< ad units exist, so ad networks are set up at start-up
    double rewardedCpm = 0.02;                       ///< price of a loaded rewarded video
    double interstitialCpm = 0.01;                   ///< price of a loaded interstitial
    std::string attributionNetwork = "Organic";      ///< install source the attribution service reports after start-up
    std::string attributionCampaign;                 ///< its campaign
    std::vector<PurchasedProduct> purchases;         ///< "purchases": [{"id", "type", "price", "currency"}]

    /// The forced result as the overlay understands it (an unknown text reads as none, with a warning).
    AdOverlay::Forced forced() const;
    /// Reads `sdk_dev.json`; absent gives the defaults silently, unreadable or malformed ones with an error line.
    static DevBackendSettings load();
    /// Settings from the file's text as `load` reads it: text that is not JSON gives the defaults, with an error line.
    static DevBackendSettings parse(std::string_view text);
    /// Settings from a JSON object as `load` reads it: absent members keep their defaults, bad ones warn.
    static DevBackendSettings fromJson(const nlohmann::ordered_json& json);
    /// The settings as the JSON object `load` reads.
    nlohmann::ordered_json toJson() const;
};

template <>
struct RemoteRecord<DevBackendSettings> {
    using S = DevBackendSettings;
    static constexpr std::string_view Name = "sdk_dev";
    static constexpr auto Fields = std::make_tuple(
        remoteField("initSeconds", &S::initSeconds, FieldRule::NotNegative),
        remoteField("rewardedAvailable", &S::rewardedAvailable),
        remoteField("rewardedLoadSeconds", &S::rewardedLoadSeconds, FieldRule::NotNegative),
        remoteField("rewardedDurationSeconds", &S::rewardedDurationSeconds, FieldRule::NotNegative),
        remoteField("rewardedForcedResult", &S::rewardedForcedResult),
        remoteField("interstitialLoadSeconds", &S::interstitialLoadSeconds, FieldRule::NotNegative),
        remoteField("interstitialMinIntervalSeconds", &S::interstitialMinIntervalSeconds, FieldRule::NotNegative),
        remoteField("interstitialCloseDelaySeconds", &S::interstitialCloseDelaySeconds, FieldRule::NotNegative),
        remoteField("interstitialDurationSeconds", &S::interstitialDurationSeconds, FieldRule::NotNegative),
        remoteField("bannerEnabled", &S::bannerEnabled), remoteField("premium", &S::premium),
        remoteField("iapEnabled", &S::iapEnabled), remoteField("adsConsent", &S::adsConsent),
        remoteField("authorizationStatus", &S::authorizationStatus), remoteField("ccpaApplicable", &S::ccpaApplicable),
        remoteField("adUnitsConfigured", &S::adUnitsConfigured),
        remoteField("rewardedCpm", &S::rewardedCpm, FieldRule::NotNegative),
        remoteField("interstitialCpm", &S::interstitialCpm, FieldRule::NotNegative),
        remoteField("attributionNetwork", &S::attributionNetwork),
        remoteField("attributionCampaign", &S::attributionCampaign));
};
