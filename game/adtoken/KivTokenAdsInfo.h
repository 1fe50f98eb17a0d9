#pragma once

#include "game/adtoken/KivAdData.h"
#include "game/adtoken/KivShared.h"
#include "game/adtoken/KivTokenValues.h"
#include "game/sdkfacade/AnalyticsEvents.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class IAnalyticStorage;

namespace Pelkin::KIV::Internal {

/// Ad statistics of the token, updated from the SDK's ad events on whichever thread delivers them.
///
/// The two ad lists and the stored revenue and click counts change only under `_syncRoot`, the one lock of
/// the records. Counters, flags, the last revenue and the review ids are written by the handlers without a
/// lock; they are atomics (or swapped whole) so that the token may read them from another thread. Premium
/// status and purchases are read on the main thread through the SDK's executor.
class KivTokenAdsInfo {
public:
    static constexpr std::string_view FIRST_SESSION_ADS_KEY = "first_ad_sessions_key";  ///< first ads since install
    static constexpr std::string_view PREV_SESSION_ADS_KEY = "prev_ad_session_key";     ///< this run's queue
    static constexpr std::string_view TOTAL_ADS_REVENUE_KEY = "total_ads_revenue_key";  ///< revenue since install
    static constexpr std::string_view FS_CLICK_COUNT_KEY = "fs_click_count_key";        ///< interstitial clicks
    static constexpr std::string_view RV_CLICK_COUNT_KEY = "rv_click_count_key";        ///< rewarded-video clicks

    /// Reads the stored lists, revenue and click counts, and asks the main thread for purchases and premium.
    KivTokenAdsInfo();

    /// An ad was requested ("fs" or "rv"): counts it and keeps its impression id. Null is ignored.
    void UpdateLoadRequestInfo(std::string_view placement, const AdEventInfo* info);
    /// An ad has loaded: adds a not-yet-shown entry with the load-time price. Null is ignored.
    void UpdateAdLoadedInfo(std::string_view placement, const AdLoadedInfo* info);
    /// An impression was paid: keeps the revenue of interstitials and rewarded videos. Null is ignored.
    void UpdateAdImpressionInfo(const ImpressionInfo* info);
    /// An ad is on screen: clears its click, review id (and for "rv" the skip flag). Null is ignored.
    void UpdateAdShownInfo(std::string_view placement, const AdEventInfo* info);
    /// The ad was clicked: sets its click flag and counts the click. Null is ignored.
    void UpdateAdClickInfo(std::string_view placement, const AdEventInfo* info);
    /// The ad review named the creative shown. Null is ignored.
    void UpdateAdReviewInfo(std::string_view placement, const AdReviewInfo* info);
    /// The ad closed: completes its entry, adds its revenue and stores revenue and clicks. Null is ignored.
    void UpdateAdCloseInfo(std::string_view placement, const AdClosedInfo* info);
    /// Asks the main thread to read the premium status and the purchases.
    void UpdateUserPurchaseInfo();

    /// Load requests in this run.
    int LoadRequestCount() const { return loadRequestCount.load(std::memory_order_relaxed); }
    /// Per placement, 1 plus the ads loaded in this run.
    KivAdsIndex AdLoadedIndex() const;
    /// Impression ids of the last load requests.
    KivImpressionIds AdImpressionIds() const;

    /// The first ads since install, in token form (taken under the lock).
    nlohmann::ordered_json FirstSessionsAds() const;
    /// This run's last ads, oldest first, in token form (taken under the lock).
    nlohmann::ordered_json ActiveSessionAds() const;
    /// The previous run's last ads in token form.
    nlohmann::ordered_json PreviousSessionAds() const;
    /// The purchases as token maps, or null until the main thread has read them.
    std::shared_ptr<const nlohmann::ordered_json> UserPurchases() const;
    /// Interstitials shown since install (the SDK's count).
    int InterstitialCountSinceInstall() const;
    /// Rewarded videos shown since install (the SDK's count).
    int RewardedVideoCountSinceInstall() const;
    /// Interstitial clicks since install.
    int InterstitialClickCountSinceInstall() const { return fsClickCount.load(std::memory_order_relaxed); }
    /// Rewarded-video clicks since install.
    int RewardedVideoClickCountSinceInstall() const { return rvClickCount.load(std::memory_order_relaxed); }
    /// 1 when the user gave ads consent, else 0.
    int AdsConsent() const;
    /// "NotDetermined", "Restricted", "Denied" or "Authorized".
    std::string AdsAuthorizationStatus() const;
    /// 1 when the user has the premium status (as last read on the main thread), else 0.
    int IsPremiumUser() const;
    /// 1 when the last closed ad was closed without a reward, else 0.
    int HaSkippedRv() const { return _isRvSkipped.load(std::memory_order_relaxed) ? 1 : 0; }
    /// {"fs", "rv"}: 1 when the ad now shown there was clicked.
    nlohmann::ordered_json AdsClick() const;
    /// {"fs", "rv"}: revenue of this run.
    nlohmann::ordered_json AdsSessionRevenue() const;
    /// {"fs", "rv"}: revenue since install.
    nlohmann::ordered_json AdsRevenueSinceInstall() const;

private:
    // Atomic pair of amounts; additions are never lost when two threads close ads at once.
    struct Amounts {
        std::atomic<double> fs{0};
        std::atomic<double> rv{0};
        KivAdsAmount Load() const;
    };
    // Kept apart from the record so a step still queued on the main thread never outlives what it writes.
    struct PurchaseState {
        std::atomic<bool> isPremiumUser{false};
        KivShared<nlohmann::ordered_json> userPurchase;
    };

    void UpdateSessionLists(const KivAdData& data);

    mutable std::mutex _syncRoot;
    std::vector<KivAdData> _firstSessionAdsList;
    std::deque<KivAdData> _activeSessionAdsQueue;
    nlohmann::ordered_json _prevSessionAdsList;

    std::atomic<int> loadRequestCount{0};
    std::atomic<int> fsIndex{1};
    std::atomic<int> rvIndex{1};
    KivShared<std::string> fsId, rvId, currentAdId;
    KivShared<std::string> _fsReviewCreativeId, _rvReviewCreativeId;
    std::atomic<bool> _isRvSkipped{false};
    std::atomic<bool> isFsClicked{false};
    std::atomic<bool> isRvClicked{false};
    std::atomic<int> fsClickCount{0};
    std::atomic<int> rvClickCount{0};
    Amounts _sessionRevenue;
    Amounts _totalRevenue;
    Amounts _lastCpm;
    IAnalyticStorage& _analyticStorage;
    std::shared_ptr<PurchaseState> purchases;
};

}  // namespace Pelkin::KIV::Internal
