#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Payloads of the analytics events. Texts are empty when the network gave none.

/// What every ad lifecycle event says about the ad (load request, shown, clicked).
struct AdEventInfo {
    std::string ImpressionId;   ///< the mediation's id of this impression
    std::string AdNetworkName;  ///< network that serves the ad
    std::string Creative;       ///< creative id
};

/// An ad has loaded; the price of the placement that loaded is set.
struct AdLoadedInfo : AdEventInfo {
    std::optional<double> InterstitialCpm;   ///< price of an interstitial
    std::optional<double> RewardedVideoCpm;  ///< price of a rewarded video
};

/// A full-screen ad was closed (rewarded) or dismissed (interstitial).
struct AdClosedInfo : AdEventInfo {
    std::int64_t AdDuration = 0;   ///< milliseconds the ad was on screen
    std::optional<bool> AdReward;  ///< whether a reward was granted; rewarded videos only
};

/// Ad formats as the mediation reports them.
enum class AdFormat { RewardedVideo, Interstitial, Banner, Mrec, NativeAds, AppOpen };

/// Text of a format, e.g. "RewardedVideo".
std::string_view toString(AdFormat format);

/// An impression was paid for.
struct ImpressionInfo {
    std::optional<double> Revenue;         ///< revenue of this impression
    std::optional<AdFormat> AdUnitFormat;  ///< format of the ad unit
    std::string ImpressionId;              ///< the mediation's id of this impression
    std::string AdNetworkName;             ///< network that served it
};

/// The ad-quality service identified the creative being shown.
struct AdReviewInfo {
    std::string ImpressionId;        ///< impression the review is about
    std::string AdReviewCreativeId;  ///< creative id found by the review
};

/// The install attribution is known or has changed.
struct AttributionInfo {
    std::string Network;
    std::string Campaign;
    std::string CostType;
    std::optional<double> CostAmount;
    std::string CostCurrency;
};

/// Frame-quality figures since the previous report.
struct PerformanceMetricsInfo {
    int BadFrames = 0;       ///< frames slower than 1/30 s
    int TerribleFrames = 0;  ///< frames slower than 1/10 s
};

/// A level ended.
struct GameFinishedInfo {
    bool status = false;            ///< the level was won
    std::int64_t gameDuration = 0;  ///< milliseconds from game start to finish
};
