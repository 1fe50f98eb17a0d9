/*
 * Keeps the token records in step with the SDK's events and turns them into the text handed to the
 * ad plugin. Start makes the two records, then subscribes, then sends a first token; that order
 * matters because the handlers use the records without checking them. Each event goes to one
 * record, together with its placement name where the ad kind matters. Only load requests and
 * finished loads send a new token, so other changes wait in the records until the next of these.
 */
#include "game/adtoken/KivTokenGenerator.h"

#include "game/adtoken/KivSdk.h"
#include "game/adtoken/KivTokenConstants.h"
#include "game/adtoken/KivTokenHelper.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/PelkinLog.h"

#include <exception>

namespace Pelkin::KIV::Internal {

using Json = nlohmann::ordered_json;
using Keys = KivTokenConstants;

namespace {

// Treats nullopt and an empty text alike: the key is left out, so the receiver doesn't get a null
// or an empty string.
void putText(Json& token, std::string_view key, const std::optional<std::string>& text) {
    if (text && !text->empty()) token[key] = *text;
}

// The same rule for texts that always exist, such as the engine version.
void putText(Json& token, std::string_view key, const std::string& text) {
    if (!text.empty()) token[key] = text;
}

// Sends the failure two ways: a log line with the given prefix, and the exception itself to
// Gravlet. It runs inside catch blocks, so the callers go on after it.
void reportFailure(std::string_view text, const std::exception& exception) {
    PelkinLog::LogError(PelkinLog::Module::ADS, KivTokenGenerator::TAG, std::string(text) + exception.what());
    Gravlet::LogException(exception);
}

}  // namespace

void KivTokenGenerator::Start() {
    try {
        _appInfo = std::make_unique<KivTokenAppInfo>();
        // If this throws, the app record exists but the ads record is null. The jump to the catch
        // skips RegisterEvents, so no event can reach a handler that would use the missing record.
        _adsInfo = std::make_unique<KivTokenAdsInfo>();
        RegisterEvents();
        // Has its own catch, so a failed first token doesn't end Start as an error, and the
        // subscriptions stay; the next load event tries again.
        SendSdkExtrasParameters();
    } catch (const std::exception& exception) {
        reportFailure("KivAnalyticsProvider initialization error: ", exception);
    }
}

// Needs a shared_ptr that already owns the generator, otherwise shared_from_this throws
// std::bad_weak_ptr before anything is subscribed. Calling it twice would subscribe each handler
// twice, and one won game would then count as 2.
void KivTokenGenerator::RegisterEvents() {
    // The subscriptions keep the generator alive: nothing unsubscribes, and the SDK's events outlive any owner.
    auto self = shared_from_this();
    // Each lambda holds its own copy of the shared pointer, so a subscription can't outlive the
    // generator it calls.
    AnalyticsManager::OnGameFinishedEvent.subscribe([self](auto* info) { self->OnGameFinished(info); });
    AnalyticsManager::OnImpressionTrackedEvent.subscribe([self](auto* info) { self->OnImpressionTrackedEvent(info); });
    AnalyticsManager::OnInterstitialLoadRequestEvent.subscribe(
        [self](auto* info) { self->OnInterstitialLoadRequestEvent(info); });
    AnalyticsManager::OnInterstitialLoadedEvent.subscribe(
        [self](auto* info) { self->OnInterstitialLoadedEvent(info); });
    AnalyticsManager::OnInterstitialShownEvent.subscribe([self](auto* info) { self->OnInterstitialShownEvent(info); });
    AnalyticsManager::OnInterstitialClickedEvent.subscribe(
        [self](auto* info) { self->OnInterstitialClickedEvent(info); });
    AnalyticsManager::OnInterstitialDismissedEvent.subscribe(
        [self](auto* info) { self->OnInterstitialDismissedEvent(info); });
    AnalyticsManager::OnRewardedVideoShownEvent.subscribe(
        [self](auto* info) { self->OnRewardedVideoShownEvent(info); });
    AnalyticsManager::OnRewardedVideoClickedEvent.subscribe(
        [self](auto* info) { self->OnRewardedVideoClickedEvent(info); });
    AnalyticsManager::OnRewardedVideoClosedEvent.subscribe(
        [self](auto* info) { self->OnRewardedVideoClosedEvent(info); });
    AnalyticsManager::OnTrackPerformanceMetricsEvent.subscribe(
        [self](auto* info) { self->TrackPerformanceMetrics(info); });
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.subscribe(
        [self](auto* info) { self->OnRewardedLoadRequestEvent(info); });
    AnalyticsManager::OnRewardedVideoLoadedEvent.subscribe(
        [self](auto* info) { self->OnRewardedVideoLoadedEvent(info); });
    AnalyticsManager::OnAttributionChangedEvent.subscribe(
        [self](auto* info) { self->OnAttributionChangedEvent(info); });
    AnalyticsManager::OnInterstitialAdReviewEvent.subscribe(
        [self](auto* info) { self->OnInterstitialAdReviewEvent(info); });
    AnalyticsManager::OnRewardedVideoAdReviewEvent.subscribe(
        [self](auto* info) { self->OnRewardedVideoAdReviewEvent(info); });
}

// Dereferences both records, so they must exist; SendSdkExtrasParameters checks that before
// calling. The app record is taken as non-const, although this method is const, because
// AttributionUserId caches the id it finds.
Json KivTokenGenerator::BuildToken() const {
    KivTokenAppInfo& app = *_appInfo;
    const KivTokenAdsInfo& ads = *_adsInfo;
    // Read once and used for two keys, so the total and the run's count come from the same reading
    // even if a game ends meanwhile.
    const KivGameCount games = app.GameCount();
    const KivAdsIndex index = ads.AdLoadedIndex();
    const KivImpressionIds ids = ads.AdImpressionIds();

    // The ordered JSON type keeps keys in the order they are added, so moving a line below moves
    // its key in the sent text.
    Json token = Json::object();
    putText(token, Keys::LUDRA_VERSION, app.EngineVersion());
    putText(token, Keys::GRAVLET_VERSION, app.GravletVersion());
    putText(token, Keys::PLUGIN_VERSION, KivSdk::PluginVersion());
    putText(token, Keys::SESSION_ID, app.Session().id);
    putText(token, Keys::INSTALL_DATE, app.FirstAppLaunchDate());
    putText(token, Keys::SESSION_START_DATE, app.SessionStartDate());
    putText(token, Keys::PREV_SESSION_START_DATE, app.PreviousSessionStartDate());
    // Numbers are written even when they are 0; only texts and the purchase list can be left out.
    token[Keys::APP_OPEN_COUNT_SINCE_INSTALL] = app.AppOpenCountSinceInstall();
    token[Keys::SESSION_COUNT_SINCE_INSTALL] = app.Session().count;
    putText(token, Keys::ZUB_USER_ID, app.ZubUserId());
    // May ask the attribution service during the build. Tokens built before the id is known simply
    // lack this key, and later ones carry it.
    putText(token, Keys::MMP_ID, app.AttributionUserId());
    token[Keys::GAME_COUNT_SINCE_INSTALL] = games.TotalSinceInstall;
    token[Keys::GAME_COUNT] = games.SessionCount;
    token[Keys::PERF_METRICS] = app.PerfMetrics();
    token[Keys::GAME_COUNT_SUCCESS] = app.GameWonCount();
    token[Keys::PLAY_TIME] = app.PlayTime();
    token[Keys::TOTAL_TIME] = app.TimeSinceStartup();
    putText(token, Keys::APPSTORE_ID, app.AppStoreId());
    // Written in any case: with no attribution stored it is an empty object, not a missing key.
    token[Keys::ATTRIBUTION] = app.AttributionData();
    token[Keys::FS_LOADED_INDEX] = index.FsIndex;
    token[Keys::RV_LOADED_INDEX] = index.RvIndex;
    token[Keys::FS_COUNT_SINCE_INSTALL] = ads.InterstitialCountSinceInstall();
    token[Keys::RV_COUNT_SINCE_INSTALL] = ads.RewardedVideoCountSinceInstall();
    token[Keys::FS_CLICK_COUNT_SINCE_INSTALL] = ads.InterstitialClickCountSinceInstall();
    token[Keys::RV_CLICK_COUNT_SINCE_INSTALL] = ads.RewardedVideoClickCountSinceInstall();
    token[Keys::REV_GEN] = ads.AdsSessionRevenue();
    token[Keys::REV_GEN_SINCE_INSTALL] = ads.AdsRevenueSinceInstall();
    putText(token, Keys::ZUB_IMPRESSION_ID, ids.CurrentAdId);
    putText(token, Keys::ZUB_FS_IMPRESSION_ID, ids.FsId);
    putText(token, Keys::ZUB_RV_IMPRESSION_ID, ids.RvId);
    token[Keys::COUNT_REQ] = ads.LoadRequestCount();
    token[Keys::HAS_LAST_CLICK] = ads.AdsClick();
    token[Keys::LAST_X_SESSION_DESC] = ads.ActiveSessionAds();
    token[Keys::PREV_X_SESSION_DESC] = ads.PreviousSessionAds();
    token[Keys::FIRST_X_SESSION_DESC] = ads.FirstSessionsAds();
    token[Keys::HAS_SKIP_PRIOR_RV] = ads.HaSkippedRv();
    token[Keys::ADS_CONSENT_GIVEN] = ads.AdsConsent();
    putText(token, Keys::IDFA_AUTHORIZATION_STATUS, ads.AdsAuthorizationStatus());
    // Tests whether there is a list at all, not whether it has entries.
    if (auto purchases = ads.UserPurchases()) token[Keys::PURCHASE_SINCE_INSTALL] = *purchases;
    token[Keys::IS_PREMIUM] = ads.IsPremiumUser();
    return token;
}

void KivTokenGenerator::SendSdkExtrasParameters() {
    try {
        // Thrown inside this method's own try, so a call before Start, or after Start failed to
        // make a record, ends as a logged error and not as a null dereference.
        if (!_appInfo || !_adsInfo) throw std::logic_error("the token records were not created");
        // The token is built and serialized before the plugin is called, so a failure in either
        // step leaves the plugin with the parameters it had.
        KivSdk::SetExtraParameters(KivTokenHelper::Serialize(BuildToken()));
    } catch (const std::exception& exception) {
        reportFailure("KivAnalyticsProvider SetExtrasParameters error: ", exception);
    }
}

// The handlers pass the pointer on as it came; the app record's update methods ignore null
// themselves.
void KivTokenGenerator::OnGameFinished(const GameFinishedInfo* info) { _appInfo->UpdateInfo(info); }
void KivTokenGenerator::OnImpressionTrackedEvent(const ImpressionInfo* info) { _adsInfo->UpdateAdImpressionInfo(info); }
// The four load handlers go through the shared methods at the end, which also send the token.
void KivTokenGenerator::OnInterstitialLoadRequestEvent(const AdEventInfo* info) { OnLoadRequestEvent(Keys::FS, info); }
void KivTokenGenerator::OnInterstitialLoadedEvent(const AdLoadedInfo* info) { OnAdLoadedEvent(Keys::FS, info); }
// Shown, clicked, closed and review events only change the ads record; the change travels with the
// token of the next load event.
void KivTokenGenerator::OnInterstitialShownEvent(const AdEventInfo* info) {
    _adsInfo->UpdateAdShownInfo(Keys::FS, info);
}
void KivTokenGenerator::OnInterstitialClickedEvent(const AdEventInfo* info) {
    _adsInfo->UpdateAdClickInfo(Keys::FS, info);
}
void KivTokenGenerator::OnInterstitialDismissedEvent(const AdClosedInfo* info) {
    _adsInfo->UpdateAdCloseInfo(Keys::FS, info);
}
void KivTokenGenerator::OnRewardedVideoShownEvent(const AdEventInfo* info) {
    _adsInfo->UpdateAdShownInfo(Keys::RV, info);
}
void KivTokenGenerator::OnRewardedVideoClickedEvent(const AdEventInfo* info) {
    _adsInfo->UpdateAdClickInfo(Keys::RV, info);
}
void KivTokenGenerator::OnRewardedVideoClosedEvent(const AdClosedInfo* info) {
    _adsInfo->UpdateAdCloseInfo(Keys::RV, info);
}
// The pointer's type picks the UpdateInfo overload for frame figures, not the one for finished
// games.
void KivTokenGenerator::TrackPerformanceMetrics(const PerformanceMetricsInfo* info) { _appInfo->UpdateInfo(info); }
void KivTokenGenerator::OnRewardedLoadRequestEvent(const AdEventInfo* info) { OnLoadRequestEvent(Keys::RV, info); }
void KivTokenGenerator::OnRewardedVideoLoadedEvent(const AdLoadedInfo* info) { OnAdLoadedEvent(Keys::RV, info); }
void KivTokenGenerator::OnAttributionChangedEvent(const AttributionInfo* info) {
    _appInfo->UpdateAttributionInfo(info);
}
void KivTokenGenerator::OnInterstitialAdReviewEvent(const AdReviewInfo* info) {
    _adsInfo->UpdateAdReviewInfo(Keys::FS, info);
}
void KivTokenGenerator::OnRewardedVideoAdReviewEvent(const AdReviewInfo* info) {
    _adsInfo->UpdateAdReviewInfo(Keys::RV, info);
}

void KivTokenGenerator::OnLoadRequestEvent(std::string_view placement, const AdEventInfo* info) {
    // The update must come before the send, otherwise the token would describe the state before
    // this request.
    _adsInfo->UpdateLoadRequestInfo(placement, info);
    SendSdkExtrasParameters();
}

void KivTokenGenerator::OnAdLoadedEvent(std::string_view placement, const AdLoadedInfo* info) {
    // Same order as for a request: the token sent next already reflects the ad that has just
    // loaded.
    _adsInfo->UpdateAdLoadedInfo(placement, info);
    SendSdkExtrasParameters();
}

}  // namespace Pelkin::KIV::Internal
