/*
 * Gathers ad statistics from the ad events and hands them out as token values. An ad is requested,
 * loaded, paid, shown, perhaps clicked and reviewed, then closed; the steps before the close leave
 * revenue, flags and review ids per placement, which the close handler reads to complete the ad's
 * entry. Entries are matched by impression id and go through UpdateSessionLists into two capped
 * lists, which are saved under `_syncRoot`. The constructor restores the stored figures first, so
 * totals since install continue across runs while session figures start at zero.
 */
#include "game/adtoken/KivTokenAdsInfo.h"

#include "game/adtoken/KivClock.h"
#include "game/adtoken/KivSaturating.h"
#include "game/adtoken/KivTokenConstants.h"
#include "game/adtoken/KivTokenHelper.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletCore.h"
#include "game/sdkfacade/MainThreadExecutor.h"

#include <exception>

namespace Pelkin::KIV::Internal {

using Json = nlohmann::ordered_json;
using Keys = KivTokenConstants;

namespace {

bool isFs(std::string_view placement) { return placement == Keys::FS; }
bool isRv(std::string_view placement) { return placement == Keys::RV; }

// Copies the text out of the shared value, so the result stays intact when another thread replaces
// or resets it afterwards.
std::optional<std::string> loadText(const KivShared<std::string>& text) {
    auto value = text.Load();
    if (!value) return std::nullopt;
    return *value;
}

// An empty text clears the target instead of leaving the former id there, so a reader never takes
// an earlier ad's id for the current one.
void storeText(KivShared<std::string>& target, const std::string& text) {
    if (text.empty())
        target.Reset();
    else
        target.Store(text);
}

// A compare-and-swap loop rather than fetch_add, which not every library has for floating-point atomics.
void add(std::atomic<double>& amount, double value) {
    double seen = amount.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so the sum is rebuilt from the newest amount. If two
    // threads add 0.02 and 0.03 to 1.00, the one that loses sees 1.02 and writes 1.05. Relaxed
    // order is enough because no other data is published through the amount.
    while (!amount.compare_exchange_weak(seen, seen + value, std::memory_order_relaxed)) {
    }
}

}  // namespace

// The two amounts are read one after the other, so an addition on another thread may show in one
// and not yet in the other.
KivAdsAmount KivTokenAdsInfo::Amounts::Load() const {
    return KivAdsAmount{fs.load(std::memory_order_relaxed), rv.load(std::memory_order_relaxed)};
}

KivTokenAdsInfo::KivTokenAdsInfo()
    : _analyticStorage(AnalyticsStorageHelper::Instance()), purchases(std::make_shared<PurchaseState>()) {
    {
        std::lock_guard lock(_syncRoot);
        _firstSessionAdsList = KivTokenHelper::GetAdsSession(std::string(FIRST_SESSION_ADS_KEY));
        // Must be read before this run's first UpdateSessionLists, which overwrites the same key
        // with the new queue. The list is kept in token form because it does not change again.
        _prevSessionAdsList =
            KivTokenHelper::ToDictionaryList(KivTokenHelper::GetAdsSession(std::string(PREV_SESSION_ADS_KEY)));
        const KivAdsAmount total = KivTokenHelper::GetAdsRevenue(std::string(TOTAL_ADS_REVENUE_KEY));
        // Only the total is restored. With 2.40 stored, a close that earns 0.10 gives 2.50 since
        // install and 0.10 for this run.
        _totalRevenue.fs.store(total.FsAmount);
        _totalRevenue.rv.store(total.RvAmount);
        fsClickCount.store(KivTokenHelper::GetAdsCount(std::string(FS_CLICK_COUNT_KEY)));
        rvClickCount.store(KivTokenHelper::GetAdsCount(std::string(RV_CLICK_COUNT_KEY)));
    }
    UpdateUserPurchaseInfo();
}

// The request count and `currentAdId` change for any placement; `fsId` and `rvId` only for their
// own.
void KivTokenAdsInfo::UpdateLoadRequestInfo(std::string_view placement, const AdEventInfo* info) {
    if (!info) return;
    SaturatingAdd(loadRequestCount, 1);
    storeText(currentAdId, info->ImpressionId);
    if (isFs(placement)) storeText(fsId, info->ImpressionId);
    if (isRv(placement)) storeText(rvId, info->ImpressionId);
}

void KivTokenAdsInfo::UpdateAdLoadedInfo(std::string_view placement, const AdLoadedInfo* info) {
    if (!info) return;
    try {
        KivAdData data;
        data.IsShown = false;
        data.Id = TextOrNull(info->ImpressionId);
        data.Placement = std::string(placement);
        data.AdNetwork = TextOrNull(info->AdNetworkName);
        data.CreativeId = TextOrNull(info->Creative);
        data.Date = KivTokenHelper::FormatDate(KivClock::Now());
        if (isFs(placement)) {
            // At this stage the price is the one quoted at load; the close handler supplies the
            // impression's revenue instead.
            data.Cpm = info->InterstitialCpm;
            SaturatingAdd(fsIndex, 1);
        } else if (isRv(placement)) {
            data.Cpm = info->RewardedVideoCpm;
            SaturatingAdd(rvIndex, 1);
        }
        // The entry is built before the lock is taken, so other threads wait only for the list
        // change and its saving.
        std::lock_guard lock(_syncRoot);
        UpdateSessionLists(data);
    } catch (const std::exception&) {
        // A failed update loses this one ad's entry and nothing else; the ad flow must not notice.
    }
}

// Only remembers the revenue; UpdateAdCloseInfo adds it to the sums, so this event must come
// before the close to count there. Other ad formats leave both figures alone.
void KivTokenAdsInfo::UpdateAdImpressionInfo(const ImpressionInfo* info) {
    if (!info || !info->Revenue || !info->AdUnitFormat) return;
    if (*info->AdUnitFormat == AdFormat::Interstitial) _lastCpm.fs.store(*info->Revenue, std::memory_order_relaxed);
    if (*info->AdUnitFormat == AdFormat::RewardedVideo) _lastCpm.rv.store(*info->Revenue, std::memory_order_relaxed);
}

// Clearing happens here and not at the close, so AdsClick still answers for the last ad until the
// next one of that placement is shown. A review id must arrive after this call to be kept for the
// ad.
void KivTokenAdsInfo::UpdateAdShownInfo(std::string_view placement, const AdEventInfo* info) {
    if (!info) return;
    if (isFs(placement)) {
        isFsClicked.store(false, std::memory_order_relaxed);
        _fsReviewCreativeId.Reset();
    } else if (isRv(placement)) {
        isRvClicked.store(false, std::memory_order_relaxed);
        _isRvSkipped.store(false, std::memory_order_relaxed);
        _rvReviewCreativeId.Reset();
    }
}

void KivTokenAdsInfo::UpdateAdClickInfo(std::string_view placement, const AdEventInfo* info) {
    if (!info) return;
    if (isFs(placement)) {
        isFsClicked.store(true, std::memory_order_relaxed);
        // Each click event counts, even several on one ad, while the flag just stays set. The new
        // count is stored only when an ad of this placement closes.
        SaturatingAdd(fsClickCount, 1);
    } else if (isRv(placement)) {
        isRvClicked.store(true, std::memory_order_relaxed);
        SaturatingAdd(rvClickCount, 1);
    }
}

void KivTokenAdsInfo::UpdateAdReviewInfo(std::string_view placement, const AdReviewInfo* info) {
    if (!info) return;
    if (isFs(placement)) storeText(_fsReviewCreativeId, info->AdReviewCreativeId);
    if (isRv(placement)) storeText(_rvReviewCreativeId, info->AdReviewCreativeId);
}

void KivTokenAdsInfo::UpdateAdCloseInfo(std::string_view placement, const AdClosedInfo* info) {
    if (!info) return;
    try {
        // A missing reward value counts as no reward, just like false.
        _isRvSkipped.store(!(info->AdReward && *info->AdReward), std::memory_order_relaxed);

        KivAdData data;
        data.Id = TextOrNull(info->ImpressionId);
        data.Placement = std::string(placement);
        data.AdNetwork = TextOrNull(info->AdNetworkName);
        data.IsShown = true;
        data.CreativeId = TextOrNull(info->Creative);
        // The duration arrives in milliseconds and the entry keeps seconds, limited to the range
        // of int.
        data.Duration = ClampToInt(info->AdDuration / Keys::MILLIS_PER_SECOND);
        data.Date = KivTokenHelper::FormatDate(KivClock::Now());

        std::string countKey;
        if (isFs(placement)) {
            const double revenue = _lastCpm.fs.load(std::memory_order_relaxed);
            data.IsSkipped = false;
            data.IsClicked = isFsClicked.load(std::memory_order_relaxed);
            data.Cpm = revenue;
            data.ReviewCreativeId = loadText(_fsReviewCreativeId);
            add(_totalRevenue.fs, revenue);
            add(_sessionRevenue.fs, revenue);
            countKey = FS_CLICK_COUNT_KEY;
        } else if (isRv(placement)) {
            const double revenue = _lastCpm.rv.load(std::memory_order_relaxed);
            data.IsSkipped = _isRvSkipped.load(std::memory_order_relaxed);
            data.IsClicked = isRvClicked.load(std::memory_order_relaxed);
            data.Cpm = revenue;
            data.ReviewCreativeId = loadText(_rvReviewCreativeId);
            add(_totalRevenue.rv, revenue);
            add(_sessionRevenue.rv, revenue);
            countKey = RV_CLICK_COUNT_KEY;
        }

        {
            std::lock_guard lock(_syncRoot);
            UpdateSessionLists(data);
            // The total is read inside the lock, after this close's addition. Were it read before
            // locking, a slower thread could store an older sum over a newer one.
            KivTokenHelper::SaveAdsRevenue(std::string(TOTAL_ADS_REVENUE_KEY), _totalRevenue.Load());
            if (isFs(placement)) KivTokenHelper::SaveAdsCount(countKey, InterstitialClickCountSinceInstall());
            if (isRv(placement)) KivTokenHelper::SaveAdsCount(countKey, RewardedVideoClickCountSinceInstall());
        }
        UpdateUserPurchaseInfo();
    } catch (const std::exception&) {
        // As for a loaded ad: the ad flow goes on; the records keep what they had.
    }
}

// The caller must hold `_syncRoot`; it is not recursive, so locking it here again would hang or
// worse.
void KivTokenAdsInfo::UpdateSessionLists(const KivAdData& data) {
    // Two missing ids compare equal, so ads without an impression id share one entry.
    const auto sameId = [&](const KivAdData& entry) { return entry.Id == data.Id; };

    auto queued = std::find_if(_activeSessionAdsQueue.begin(), _activeSessionAdsQueue.end(), sameId);
    if (queued != _activeSessionAdsQueue.end()) {
        queued->Update(&data);
    } else {
        // A full queue drops its oldest entry, while the first-ads list below refuses new ones. If
        // the capacity were 3, adding D to A, B, C would leave B, C, D here and A, B, C there.
        if (_activeSessionAdsQueue.size() >= static_cast<std::size_t>(Keys::SESSION_CAPACITY))
            _activeSessionAdsQueue.pop_front();
        _activeSessionAdsQueue.push_back(data);
    }
    // Saved on every change, so the next run finds this run's latest ads as its previous session
    // even if the app ends abruptly.
    KivTokenHelper::SaveAdsSession(std::string(PREV_SESSION_ADS_KEY), _activeSessionAdsQueue);

    auto first = std::find_if(_firstSessionAdsList.begin(), _firstSessionAdsList.end(), sameId);
    if (first != _firstSessionAdsList.end()) {
        first->Update(&data);
    } else if (_firstSessionAdsList.size() >= static_cast<std::size_t>(Keys::SESSION_CAPACITY)) {
        // Nothing changed in the full list, so there is nothing to save. Ads already in it are
        // still updated by the branch above.
        return;
    } else {
        _firstSessionAdsList.push_back(data);
    }
    KivTokenHelper::SaveAdsSession(std::string(FIRST_SESSION_ADS_KEY), _firstSessionAdsList);
}

void KivTokenAdsInfo::UpdateUserPurchaseInfo() {
    // The step holds its own reference to the state and does not capture `this`. Until it has run,
    // readers get the earlier values, at first not premium and null purchases.
    MainThreadExecutor::Execute([state = purchases] {
        state->isPremiumUser.store(Gravlet::IsPremium());
        state->userPurchase.Store(KivTokenHelper::GetUserPurchases());
    });
}

KivAdsIndex KivTokenAdsInfo::AdLoadedIndex() const {
    return KivAdsIndex{fsIndex.load(std::memory_order_relaxed), rvIndex.load(std::memory_order_relaxed)};
}

// The ids are three separate reads, so a request arriving meanwhile may show in some of them only.
KivImpressionIds KivTokenAdsInfo::AdImpressionIds() const {
    return KivImpressionIds{loadText(fsId), loadText(rvId), loadText(currentAdId)};
}

Json KivTokenAdsInfo::FirstSessionsAds() const {
    std::lock_guard lock(_syncRoot);
    return KivTokenHelper::ToDictionaryList(_firstSessionAdsList);
}

Json KivTokenAdsInfo::ActiveSessionAds() const {
    std::lock_guard lock(_syncRoot);
    return KivTokenHelper::ToDictionaryList(_activeSessionAdsQueue);
}

Json KivTokenAdsInfo::PreviousSessionAds() const {
    std::lock_guard lock(_syncRoot);
    return _prevSessionAdsList;
}

std::shared_ptr<const Json> KivTokenAdsInfo::UserPurchases() const { return purchases->userPurchase.Load(); }

int KivTokenAdsInfo::InterstitialCountSinceInstall() const { return _analyticStorage.GetShowInterstitialCount(); }

int KivTokenAdsInfo::RewardedVideoCountSinceInstall() const { return _analyticStorage.GetShowRewardedVideoCount(); }

// Consent is asked from the SDK on each call, unlike the premium status, which comes from the last
// main-thread read.
int KivTokenAdsInfo::AdsConsent() const { return GravletCore::GetPrivacy().HasAdsConsent() ? 1 : 0; }

std::string KivTokenAdsInfo::AdsAuthorizationStatus() const {
    return std::string(toString(GravletCore::GetPrivacy().GetAuthorizationStatus()));
}

int KivTokenAdsInfo::IsPremiumUser() const { return purchases->isPremiumUser.load() ? 1 : 0; }

Json KivTokenAdsInfo::AdsClick() const {
    KivAdsClick click;
    click.IsFsClicked = isFsClicked.load(std::memory_order_relaxed);
    click.IsRvClicked = isRvClicked.load(std::memory_order_relaxed);
    return click.ToDictionary();
}

Json KivTokenAdsInfo::AdsSessionRevenue() const { return _sessionRevenue.Load().ToDictionary(); }

Json KivTokenAdsInfo::AdsRevenueSinceInstall() const { return _totalRevenue.Load().ToDictionary(); }

}  // namespace Pelkin::KIV::Internal
