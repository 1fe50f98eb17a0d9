/*
 * Simulates an ad and analytics SDK on a clock that advances only in Update. Start reads the
 * settings and begins initialisation; Update finishes it, completes ad loads and runs the ad on
 * screen. A show call uses up a loaded ad and opens it as the active one, and finishActiveAd
 * closes it, requests the next ad and then calls the game back. What happens is written to the
 * journal: ad lifecycle events are journaled and raised in worker tasks, while the game-finished
 * and performance events are raised directly in the game's call.
 */
#include "game/sdkfacade/DevelopmentBackend.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonLimits.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/AnalyticsSessionManager.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/AnalyticsUserIdHelper.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletCore.h"
#include "game/sdkfacade/MediationStartup.h"
#include "game/sdkfacade/RandomId.h"
#include "game/sdkfacade/UserPurchasedProducts.h"

#include <chrono>
#include <cmath>

namespace {

// Real seconds to the millisecond: steps summed in floating point would print as 5.400000000804662.
double journalTime() { return std::round(engine::Time::realtimeSinceStartup() * 1000.0) / 1000.0; }

constexpr const char* networkName = "DevNetwork";
// Update compares with a strict "greater than": a 0.05 s frame is bad, a 0.2 s frame is terrible,
// and a frame of exactly one of these lengths does not pass that limit.
constexpr float badFrameSeconds = 1.f / 30.f;
constexpr float terribleFrameSeconds = 1.f / 10.f;

nlohmann::ordered_json adJson(const AdEventInfo& info) {
    return {{"ImpressionId", info.ImpressionId}, {"AdNetworkName", info.AdNetworkName}, {"Creative", info.Creative}};
}

// Matches the text against toString of each status. Unknown text falls back to NotDetermined, so a
// typing error in the file does not grant authorisation.
AuthorizationStatus authorization(const std::string& name) {
    for (auto status : {AuthorizationStatus::NotDetermined, AuthorizationStatus::Restricted,
                        AuthorizationStatus::Denied, AuthorizationStatus::Authorized})
        if (toString(status) == name) return status;
    engine::Log::warning("{0}: authorizationStatus \"{1}\" is unknown; NotDetermined is used",
                         DevBackendSettings::FileName, name);
    return AuthorizationStatus::NotDetermined;
}

// Gives an empty object when there is no folder or file, so RemoteItem then finds no record and no
// error is logged here.
nlohmann::ordered_json loadRemoteConfig() {
    const std::string& folder = engine::DataFolder();
    if (folder.empty()) return nlohmann::ordered_json::object();
    const auto text = engine::ReadTextFile(folder + DevelopmentBackend::RemoteConfigFileName);
    if (!text) return nlohmann::ordered_json::object();
    return DevelopmentBackend::ParseRemoteConfig(*text);
}

}  // namespace

nlohmann::ordered_json DevelopmentBackend::ParseRemoteConfig(std::string_view text) {
    auto json = engine::parseJsonWithin(text, RemoteConfigFileName);
    if (!json) return nlohmann::ordered_json::object();
    // Valid JSON of another kind, such as a list, is refused here because RemoteItem looks records
    // up by name.
    if (!json->is_object()) {
        engine::Log::error("{0} is not a JSON object of records; the defaults are used", RemoteConfigFileName);
        return nlohmann::ordered_json::object();
    }
    return std::move(*json);
}

DevelopmentBackend::DevelopmentBackend() = default;

// Unlike Shutdown, this still answers the game: a rewarded video cut off here reports false, and
// an interstitial reports completion. The ad is moved out and active is cleared first, so a
// callback finds no ad on screen.
DevelopmentBackend::~DevelopmentBackend() {
    if (active) {
        ActiveAd ad = std::move(*active);
        active.reset();
        noteAd(ad.overlay.kind() == AdOverlay::Kind::Rewarded ? "rewarded" : "interstitial", ad.placement, "abandoned");
        if (ad.onRewardedComplete) ad.onRewardedComplete(false);
        if (ad.onInterstitialComplete) ad.onInterstitialComplete();
    }
}

void DevelopmentBackend::Shutdown() {
    // The game is being torn down: its continuation of an ad on screen must not run any more.
    if (active) {
        noteAd(active->overlay.kind() == AdOverlay::Kind::Rewarded ? "rewarded" : "interstitial", active->placement,
               "abandoned");
        active.reset();
    }
    // The closing line below is appended directly by note, so it does not depend on the stopped
    // worker.
    worker.stop();
    note({{"kind", "sdk"}, {"what", "shut down"}});
}

// The pointer cast gives null when the facade runs on another kind of backend, so callers must
// check the result.
DevelopmentBackend* DevelopmentBackend::Current() { return dynamic_cast<DevelopmentBackend*>(&Gravlet::Backend()); }

// Copies the entry behind a leading time; ordered_json keeps insertion order, so "t" comes first
// in the line. It appends at once, whereas emit appends from a worker task, so lines of the two
// need not be in time order.
void DevelopmentBackend::note(nlohmann::ordered_json entry) {
    nlohmann::ordered_json line = {{"t", journalTime()}};
    for (auto& [key, value] : entry.items()) line[key] = std::move(value);
    journal.append(line);
}

void DevelopmentBackend::noteAd(std::string_view format, const std::string& placement, std::string_view outcome,
                                nlohmann::ordered_json details) {
    nlohmann::ordered_json entry = {{"kind", "ad"}, {"format", format}, {"placement", placement}, {"outcome", outcome}};
    // Details come after the four fixed members; a detail with the same name as one of those would
    // replace its value.
    for (auto& [key, value] : details.items()) entry[key] = std::move(value);
    note(std::move(entry));
}

// The task holds its own copies of info and the line, because the caller's objects may be gone
// when it runs. The event is held by reference and the task uses this backend, so both must
// outlive it. The time is taken here, so the line tells when something happened and not when it
// was delivered. Handlers get a pointer to the task's copy, which they must not keep.
template <typename Info>
void DevelopmentBackend::emit(SdkEvent<const Info*>& event, std::string_view name, const Info& info,
                              nlohmann::ordered_json payload) {
    nlohmann::ordered_json line = {
        {"t", journalTime()}, {"kind", "lifecycle"}, {"event", name}, {"payload", std::move(payload)}};
    worker.post([this, &event, info, line = std::move(line)] {
        journal.append(line);
        event.raise(&info);
    });
}

// Separate from emit because the data goes to AnalyticsManager through SetAttributionData instead
// of an event raised here. The line is journaled before the data is set.
void DevelopmentBackend::emitAttribution(const AttributionData& attribution) {
    nlohmann::ordered_json line = {{"t", journalTime()},
                                   {"kind", "lifecycle"},
                                   {"event", "OnAttributionChangedEvent"},
                                   {"payload",
                                    {{"UserId", attribution.UserId},
                                     {"Network", attribution.Info.Network},
                                     {"Campaign", attribution.Info.Campaign}}}};
    worker.post([this, attribution, line = std::move(line)] {
        journal.append(line);
        AnalyticsManager::SetAttributionData(attribution);
    });
}

// The random impression id is made once per requested ad and travels with it through load, show,
// click and close, so those events can be matched. The creative is readable: format "rv" with
// serial 3 gives "dev-rv-3".
AdEventInfo DevelopmentBackend::newAdInfo(std::string_view format, int serial) const {
    return AdEventInfo{makeRandomId(), networkName,
                       std::string("dev-") + std::string(format) + "-" + std::to_string(serial)};
}

// Other code reads privacy and purchases from these two places and not from settings, so this has
// to run after each change to those fields.
void DevelopmentBackend::applyPrivacyAndPurchases() {
    GravletCore::SetPrivacy(
        Privacy(settings.adsConsent, authorization(settings.authorizationStatus), settings.ccpaApplicable));
    UserPurchasedProducts::Set(settings.purchases);
}

void DevelopmentBackend::Start() {
    // Settings come first, as the steps below use them. Privacy is published here because
    // startMediation reads it back later. No ad is requested yet: that waits until Update has
    // counted initSeconds.
    settings = DevBackendSettings::load();
    remoteConfig = loadRemoteConfig();
    applyPrivacyAndPurchases();
    AnalyticsStorageHelper::Instance().RecordAppLaunch(std::chrono::system_clock::now());
    AnalyticsSessionManager::GetCurrentSession();  // the analytics session starts with the SDK
    phase = Phase::Starting;
    note({{"kind", "sdk"}, {"what", "start"}, {"settings", settings.toJson()}});
}

void DevelopmentBackend::startMediation() {
    // Without ad units the mediation steps are skipped, but initialisation still completes and
    // attribution is still sent; the two requests at the end then do nothing useful to load.
    if (settings.adUnitsConfigured) {
        const Privacy privacy = GravletCore::GetPrivacy();
        MediationStartup::RunSteps({privacy.HasAdsConsent(), privacy.IsCcpaApplicable()});
    }
    note({{"kind", "sdk"}, {"what", "initialized"}});
    // The attribution service answers on its own thread some time after start-up.
    AttributionData attribution;
    attribution.UserId = "dev-" + AnalyticsUserIdHelper::GetUserId();
    attribution.Info.Network = settings.attributionNetwork;
    attribution.Info.Campaign = settings.attributionCampaign;
    emitAttribution(attribution);
    requestRewarded();
    requestInterstitial();
}

void DevelopmentBackend::requestRewarded() {
    // Idle means that nothing is loading or loaded. Update does not retry from this state, so a
    // later request has to come from ApplySettings or from the close of a rewarded video.
    if (!settings.rewardedAvailable || !settings.adUnitsConfigured) {
        rewarded.state = LoadState::Idle;
        return;
    }
    rewarded.state = LoadState::Loading;
    // The due time is fixed now: changing rewardedLoadSeconds during a load affects the next
    // request only. At clock 10 with 3 s to load, the ad is ready in the first Update that reaches
    // 13.
    rewarded.readyAt = clock + settings.rewardedLoadSeconds;
    rewarded.info = newAdInfo("rv", ++rewarded.serial);
    emit(AnalyticsManager::OnRewardedVideoLoadRequestEvent, "OnRewardedVideoLoadRequestEvent", rewarded.info,
         adJson(rewarded.info));
}

void DevelopmentBackend::requestInterstitial() {
    if (!settings.adUnitsConfigured) return;
    interstitial.state = LoadState::Loading;
    interstitial.readyAt = clock + settings.interstitialLoadSeconds;
    interstitial.info = newAdInfo("fs", ++interstitial.serial);
    emit(AnalyticsManager::OnInterstitialLoadRequestEvent, "OnInterstitialLoadRequestEvent", interstitial.info,
         adJson(interstitial.info));
}

void DevelopmentBackend::Update(float unscaledDelta) {
    if (phase == Phase::NotStarted) return;
    // A negative or NaN delta fails the comparison and counts as 0, so the clock never runs
    // backwards.
    const float dt = unscaledDelta > 0 ? unscaledDelta : 0.f;
    clock += dt;
    // A frame goes into one counter at most: the longer limit is tested first, so a terrible frame
    // is not counted as bad too.
    if (dt > terribleFrameSeconds)
        ++terribleFrames;
    else if (dt > badFrameSeconds)
        ++badFrames;

    // Initialisation is checked before the loads, so an ad with a load time of 0 is requested and
    // becomes ready within this same Update. The phase is set first, so code called from here
    // already sees the SDK as ready.
    if (phase == Phase::Starting && clock >= settings.initSeconds) {
        phase = Phase::Ready;
        startMediation();
        reportInitFinished();
    }
    if (rewarded.state == LoadState::Loading && clock >= rewarded.readyAt) {
        rewarded.state = LoadState::Ready;
        AdLoadedInfo loaded;
        // Only the base part is assigned, which keeps the id and creative of the load request; the
        // price is then filled in from the current settings.
        static_cast<AdEventInfo&>(loaded) = rewarded.info;
        loaded.RewardedVideoCpm = settings.rewardedCpm;
        nlohmann::ordered_json payload = adJson(loaded);
        payload["RewardedVideoCpm"] = settings.rewardedCpm;
        emit(AnalyticsManager::OnRewardedVideoLoadedEvent, "OnRewardedVideoLoadedEvent", loaded, std::move(payload));
        // The state is already Ready at this point, so a listener that reacts by showing the video
        // can succeed.
        reportRewardedAvailability(true);
    }
    if (interstitial.state == LoadState::Loading && clock >= interstitial.readyAt) {
        interstitial.state = LoadState::Ready;
        AdLoadedInfo loaded;
        static_cast<AdEventInfo&>(loaded) = interstitial.info;
        loaded.InterstitialCpm = settings.interstitialCpm;
        nlohmann::ordered_json payload = adJson(loaded);
        payload["InterstitialCpm"] = settings.interstitialCpm;
        emit(AnalyticsManager::OnInterstitialLoadedEvent, "OnInterstitialLoadedEvent", loaded, std::move(payload));
    }
    if (active) {
        // The overlay gets the same clamped step as the clock. An outcome means that the ad ended
        // by itself; a tap on the close button goes through CloseOverlay instead.
        active->overlay.update(dt);
        if (active->overlay.outcome()) finishActiveAd();
    }
    // As on a phone, a full-screen ad sends the game to the background and back. Sent from the frame hook
    // rather than from inside the game's call that opened the ad, so no component is re-entered.
    if (pauseWanted != pauseSent) {
        pauseSent = pauseWanted;
        engine::FrameLoop::broadcastApplicationPause(pauseSent);
    }
}

void DevelopmentBackend::RecordCall(std::string_view operation, const nlohmann::ordered_json& arguments) {
    note({{"kind", "call"}, {"operation", operation}, {"arguments", arguments}});
}

// A missing record gives JSON null, which the caller cannot tell from a record that is written as
// null in the file.
nlohmann::ordered_json DevelopmentBackend::RemoteItem(std::string_view recordName) {
    const auto found = remoteConfig.find(std::string(recordName));
    return found == remoteConfig.end() ? nlohmann::ordered_json() : *found;
}

bool DevelopmentBackend::ShowBanner() {
    // Premium wins over bannerEnabled. Each call that shows the banner emits a new impression with
    // its own id, even when the banner was already visible.
    bannerVisible = settings.bannerEnabled && !settings.premium;
    noteAd("banner", "", bannerVisible ? "shown" : "hidden");
    if (!bannerVisible) return false;
    ImpressionInfo impression;
    impression.AdUnitFormat = AdFormat::Banner;
    impression.Revenue = 0.001;
    impression.ImpressionId = makeRandomId();
    impression.AdNetworkName = networkName;
    emit(AnalyticsManager::OnImpressionTrackedEvent, "OnImpressionTrackedEvent", impression,
         {{"Revenue", 0.001}, {"AdUnitFormat", "Banner"}, {"ImpressionId", impression.ImpressionId}});
    return true;
}

void DevelopmentBackend::GameStarted(const std::string& levelNumber) {
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    storage.SetCurrentLevel(levelNumber);
    storage.IncrementGameCount();
    // The simulated clock is used, so the duration follows the deltas given to Update and not the
    // wall clock.
    gameStartedAt = clock;
    note({{"kind", "event"}, {"eventName", "game_started"}, {"levelNumber", levelNumber}});
}

void DevelopmentBackend::GameFinished(bool levelComplete, double score, const std::string& levelNumber) {
    AnalyticsStorageHelper::Instance().SetCurrentLevel(levelNumber);
    GameFinishedInfo finished;
    finished.status = levelComplete;
    // Clock seconds become whole milliseconds: started at 10.0 and finished at 72.5 gives 62500. A
    // finish without a start reports 0, and so does a second finish, because the start is cleared
    // below.
    finished.gameDuration = gameStartedAt ? static_cast<std::int64_t>((clock - *gameStartedAt) * 1000.0) : 0;
    gameStartedAt.reset();
    note({{"kind", "event"},
          {"eventName", "game_finished"},
          {"status", levelComplete},
          {"gameDuration", finished.gameDuration},
          {"score", score},
          {"levelNumber", levelNumber}});
    // Raised directly, so handlers run before this call returns; the pointer is to a local and is
    // valid only during the raise.
    AnalyticsManager::OnGameFinishedEvent.raise(&finished);

    PerformanceMetricsInfo metrics{badFrames, terribleFrames};
    // The counts are copied before they are cleared, so each report covers the frames since the
    // previous one, or since Start for the first.
    badFrames = terribleFrames = 0;
    note({{"kind", "event"},
          {"eventName", "performance_metrics"},
          {"BadFrames", metrics.BadFrames},
          {"TerribleFrames", metrics.TerribleFrames}});
    AnalyticsManager::OnTrackPerformanceMetricsEvent.raise(&metrics);
}

void DevelopmentBackend::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                          const std::string& interstitialType) {
    // A skipped request still completes at once, so the game goes on as if the ad had been closed.
    const auto skip = [&](std::string_view reason) {
        noteAd("interstitial", interstitialType, "skipped", {{"reason", reason}});
        onComplete();
    };
    if (settings.premium) return skip("premium");
    if (active) return skip("another ad is on screen");
    // With a 30 s interval and the last ad shown at clock 100, a request at 120 is skipped and one
    // at 130 passes. ignoreConditions lifts only this check: premium, an ad on screen and a
    // missing load still skip.
    if (!ignoreConditions && lastInterstitialAt &&
        clock - *lastInterstitialAt < settings.interstitialMinIntervalSeconds)
        return skip("pacing");
    if (interstitial.state != LoadState::Ready) return skip("not loaded");

    interstitial.state = LoadState::Idle;
    // Pacing counts from the moment the ad opens, so its time on screen is part of the interval. A
    // show that ignored the conditions restarts the interval too.
    lastInterstitialAt = clock;
    // Only the callback slot of this ad's kind is filled and the other stays empty; finishActiveAd
    // calls whichever is set.
    active =
        ActiveAd{AdOverlay::interstitial(settings.interstitialCloseDelaySeconds, settings.interstitialDurationSeconds),
                 interstitialType, interstitial.info, nullptr, std::move(onComplete)};
    pauseWanted = true;
    AnalyticsStorageHelper::Instance().IncrementShowInterstitialCount();
    noteAd("interstitial", interstitialType, "shown", {{"ignoreConditions", ignoreConditions}});
    // The reference points into active, which stays in place until the ad ends; emit copies the
    // data for its later task.
    const AdEventInfo& info = active->info;
    emit(AnalyticsManager::OnInterstitialShownEvent, "OnInterstitialShownEvent", info, adJson(info));
    ImpressionInfo impression{settings.interstitialCpm, AdFormat::Interstitial, info.ImpressionId, info.AdNetworkName};
    emit(
        AnalyticsManager::OnImpressionTrackedEvent, "OnImpressionTrackedEvent", impression,
        {{"Revenue", settings.interstitialCpm}, {"AdUnitFormat", "Interstitial"}, {"ImpressionId", info.ImpressionId}});
    AdReviewInfo review{info.ImpressionId, "review-" + info.Creative};
    emit(AnalyticsManager::OnInterstitialAdReviewEvent, "OnInterstitialAdReviewEvent", review,
         {{"ImpressionId", review.ImpressionId}, {"AdReviewCreativeId", review.AdReviewCreativeId}});
}

void DevelopmentBackend::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
    // Neither premium nor pacing blocks a rewarded video. When none can be shown the game hears
    // false at once, within this call.
    if (active || rewarded.state != LoadState::Ready) {
        noteAd("rewarded", rewardedType, "unavailable");
        onComplete(false);
        return;
    }
    // One ad is held at a time, so showing it makes rewarded videos unavailable until the next
    // load completes. That load is requested when this ad closes, not now.
    rewarded.state = LoadState::Idle;
    reportRewardedAvailability(false);
    active = ActiveAd{AdOverlay::rewarded(settings.rewardedDurationSeconds, settings.forced()), rewardedType,
                      rewarded.info, std::move(onComplete), nullptr};
    // Only notes that a pause is due; the next Update sends it.
    pauseWanted = true;
    AnalyticsStorageHelper::Instance().IncrementShowRewardedVideoCount();
    noteAd("rewarded", rewardedType, "shown");
    const AdEventInfo& info = active->info;
    emit(AnalyticsManager::OnRewardedVideoShownEvent, "OnRewardedVideoShownEvent", info, adJson(info));
    ImpressionInfo impression{settings.rewardedCpm, AdFormat::RewardedVideo, info.ImpressionId, info.AdNetworkName};
    emit(AnalyticsManager::OnImpressionTrackedEvent, "OnImpressionTrackedEvent", impression,
         {{"Revenue", settings.rewardedCpm}, {"AdUnitFormat", "RewardedVideo"}, {"ImpressionId", info.ImpressionId}});
    AdReviewInfo review{info.ImpressionId, "review-" + info.Creative};
    emit(AnalyticsManager::OnRewardedVideoAdReviewEvent, "OnRewardedVideoAdReviewEvent", review,
         {{"ImpressionId", review.ImpressionId}, {"AdReviewCreativeId", review.AdReviewCreativeId}});
}

bool DevelopmentBackend::CloseOverlay() {
    // The overlay decides whether it may close; when it refuses, nothing is reported and the ad
    // stays. An accepted close is finished here, without waiting for the next Update.
    if (!active || !active->overlay.close()) return false;
    if (OnSteered) OnSteered({{"steer", "close"}});
    finishActiveAd();
    return true;
}

// A tap the overlay accepts is reported as a click but does not finish the ad, so the game's
// callback still waits for the close.
bool DevelopmentBackend::TapOverlay() {
    if (!active || !active->overlay.tap()) return false;
    if (OnSteered) OnSteered({{"steer", "tap"}});
    const AdEventInfo& info = active->info;
    noteAd(active->overlay.kind() == AdOverlay::Kind::Rewarded ? "rewarded" : "interstitial", active->placement,
           "clicked");
    if (active->overlay.kind() == AdOverlay::Kind::Rewarded)
        emit(AnalyticsManager::OnRewardedVideoClickedEvent, "OnRewardedVideoClickedEvent", info, adJson(info));
    else
        emit(AnalyticsManager::OnInterstitialClickedEvent, "OnInterstitialClickedEvent", info, adJson(info));
    return true;
}

// The reference is into the active ad, so copy the text if it is needed after the ad ends.
const std::string& DevelopmentBackend::OverlayPlacement() const {
    static const std::string none;
    return active ? active->placement : none;
}

void DevelopmentBackend::finishActiveAd() {
    // An ad must be active. It is moved out and active is cleared before anything else, so a
    // callback below may open another ad without overwriting this one.
    ActiveAd ad = std::move(*active);
    active.reset();
    // If a callback opens another ad before Update compares the flags, this is true again, and a
    // pause already sent simply continues into the next ad.
    pauseWanted = false;
    const bool isRewarded = ad.overlay.kind() == AdOverlay::Kind::Rewarded;
    const bool watched = isRewarded && ad.overlay.outcome() == AdOverlay::Outcome::Watched;
    AdClosedInfo closed;
    static_cast<AdEventInfo&>(closed) = ad.info;
    // Seconds on screen become whole milliseconds: 5.25 s gives 5250.
    closed.AdDuration = static_cast<std::int64_t>(ad.overlay.elapsed() * 1000.f);
    nlohmann::ordered_json payload = adJson(closed);
    payload["AdDuration"] = closed.AdDuration;
    if (isRewarded) {
        closed.AdReward = watched;
        payload["AdReward"] = watched;
        // Counted before the callback runs, so a game that reads the total there sees this video
        // included.
        if (watched) AnalyticsStorageHelper::Instance().IncrementRewardedVideoWatchedCount();
        emit(AnalyticsManager::OnRewardedVideoClosedEvent, "OnRewardedVideoClosedEvent", closed, std::move(payload));
    } else {
        // An interstitial has no reward, so the payload carries null here to keep it apart from a
        // rewarded video that was closed early.
        payload["AdReward"] = nullptr;
        emit(AnalyticsManager::OnInterstitialDismissedEvent, "OnInterstitialDismissedEvent", closed,
             std::move(payload));
    }
    noteAd(isRewarded ? "rewarded" : "interstitial", ad.placement,
           isRewarded ? (watched ? "watched" : "closed") : "dismissed",
           {{"durationMs", closed.AdDuration}, {"clicked", ad.overlay.clicked()}});
    // The next ad starts loading before the game hears the outcome, as a mediation does.
    if (isRewarded)
        requestRewarded();
    else
        requestInterstitial();
    // Callbacks come last, when the journal, counters and load states are settled. The next ad of
    // this kind has only been requested by now, so showing the same kind again from the callback
    // finds it not loaded.
    if (ad.onRewardedComplete) ad.onRewardedComplete(watched);
    if (ad.onInterstitialComplete) ad.onInterstitialComplete();
}

void DevelopmentBackend::TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties,
                                          const std::string& type) {
    note({{"kind", "event"}, {"eventName", eventName}, {"properties", eventProperties}, {"type", type}});
}

// Restoring publishes the list from the settings again and reports success before returning.
void DevelopmentBackend::RestorePurchases(std::function<void(bool)> successCallback) {
    UserPurchasedProducts::Set(settings.purchases);
    note({{"kind", "sdk"}, {"what", "purchases restored"}, {"count", settings.purchases.size()}});
    if (successCallback) successCallback(true);
}

// The callback is only stored here; it runs when ClosePrivacySettings delivers the choice.
void DevelopmentBackend::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    privacyOpen = true;
    onPrivacyClosed = std::move(onSettingsClosed);
}

void DevelopmentBackend::ClosePrivacySettings(bool adsConsent) {
    // A close without an open screen is ignored, so it cannot change the consent.
    if (!privacyOpen) return;
    if (OnSteered) OnSteered({{"steer", "privacy"}, {"adsConsent", adsConsent}});
    privacyOpen = false;
    settings.adsConsent = adsConsent;
    // The new consent is published before the callback below, so the game reads the updated
    // privacy there. The choice changes the settings in memory and is not written to the file
    // here.
    applyPrivacyAndPurchases();
    note({{"kind", "sdk"}, {"what", "privacy settings closed"}, {"adsConsent", adsConsent}});
    if (auto closed = std::move(onPrivacyClosed)) closed();
}

void DevelopmentBackend::LogException(const std::exception& exception) {
    engine::Log::error("Gravlet: exception reported to crash reporting: {0}", exception.what());
    note({{"kind", "exception"}, {"message", exception.what()}});
}

void DevelopmentBackend::ApplySettings(const DevBackendSettings& next) {
    // Read before the settings are replaced, since the code below acts on the change and not just
    // on the new value.
    const bool wasAvailable = settings.rewardedAvailable;
    settings = next;
    applyPrivacyAndPurchases();
    note({{"kind", "sdk"}, {"what", "settings changed"}, {"settings", settings.toJson()}});
    if (OnSteered) OnSteered({{"steer", "settings"}, {"settings", settings.toJson()}});
    // Before initialisation ends no ad has been requested, so there is no load to adjust:
    // startMediation will use the new values.
    if (phase != Phase::Ready) return;
    if (wasAvailable && !settings.rewardedAvailable) {
        // Both a loaded ad and a running load are dropped, but the loss is reported only if an ad
        // was ready, because a load in progress had not been announced as available.
        const bool hadOne = rewarded.state == LoadState::Ready;
        rewarded.state = LoadState::Idle;
        if (hadOne) reportRewardedAvailability(false);
    } else if (!wasAvailable && settings.rewardedAvailable && rewarded.state == LoadState::Idle && !active) {
        requestRewarded();
    }
    // Becoming premium hides the banner at once; leaving premium does not bring it back until
    // ShowBanner is called.
    if (settings.premium) bannerVisible = false;
}

// Changes made live from the debug menu are replaced by what the files say; a missing file gives
// default settings or an empty remote configuration.
void DevelopmentBackend::ReloadFiles() {
    ApplySettings(DevBackendSettings::load());
    remoteConfig = loadRemoteConfig();
}

std::vector<std::pair<std::string, std::string>> DevelopmentBackend::Status() const {
    // The remaining time is counted on the simulated clock: readyAt 13 at clock 11.5 shows 1.5 s.
    const auto loadText = [this](const Loader& loader) -> std::string {
        switch (loader.state) {
            case LoadState::Idle:
                return "not loading";
            case LoadState::Loading:
                return fmt::format("loading, {:.1f} s left", std::max(loader.readyAt - clock, 0.0));
            case LoadState::Ready:
                return "ready";
        }
        return "";
    };
    std::string pacing = "ready";
    if (lastInterstitialAt) {
        // Uses the current interval, so a changed setting shows at once: 30 s with the last ad
        // opened 12 s ago leaves 18.0 s. The text covers pacing only, so "ready" does not mean
        // that an interstitial is loaded.
        const double left = settings.interstitialMinIntervalSeconds - (clock - *lastInterstitialAt);
        if (left > 0) pacing = fmt::format("{:.1f} s until the next one", left);
    }
    // Read back from GravletCore rather than from settings, so the page shows the values that were
    // published.
    const Privacy privacy = GravletCore::GetPrivacy();
    return {
        {"Initialisation", phase == Phase::Ready      ? "finished"
                           : phase == Phase::Starting ? "starting"
                                                      : "not started"},
        {"Rewarded video", loadText(rewarded)},
        {"Interstitial", loadText(interstitial)},
        {"Interstitial pacing", pacing},
        {"On screen", active ? (active->overlay.kind() == AdOverlay::Kind::Rewarded ? "rewarded " : "interstitial ") +
                                   active->placement
                             : "nothing"},
        {"Banner", bannerVisible ? "shown" : "hidden"},
        {"Premium", settings.premium ? "yes" : "no"},
        {"In-app purchases", settings.iapEnabled ? "enabled" : "disabled"},
        {"Ads consent", privacy.HasAdsConsent() ? "given" : "not given"},
        {"Tracking authorisation", std::string(toString(privacy.GetAuthorizationStatus()))},
    };
}
