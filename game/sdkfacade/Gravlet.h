#pragma once

#include "game/sdkfacade/EventProperties.h"
#include "game/sdkfacade/RemoteRecord.h"
#include "game/sdkfacade/SdkDelegate.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GravletBackend;

/// What the init-finished handler is given; callers do not inspect it.
struct GravletInitCallbackResult {
    bool Success = true;
};

/// The publisher SDK as the game reaches it. Every call and every callback is on the main thread.
class Gravlet {
public:
    /// Analytics services an event may be sent to; no list means the SDK's default ones.
    enum class AnalyticsProvider { Default, Firebase, Adjust, Internal };

    using InitFinishedHandler = SdkDelegate<GravletInitCallbackResult>;
    using RewardedVideoLoadedHandler = SdkDelegate<bool>;

    /// Starts the SDK's initialisation if it has not started (the application calls it at start-up; the
    /// first facade call does it otherwise).
    static void Initialize();
    /// Calls `onInitFinished` once when the SDK has finished initialising, or at once when it already has.
    static void SubscribeOnInitFinishedEvent(const InitFinishedHandler& onInitFinished);
    /// Removes a handler given to SubscribeOnInitFinishedEvent; safe from inside that handler.
    static void UnSubscribeOnInitFinishedEvent(const InitFinishedHandler& onInitFinished);
    /// Whether initialisation has finished.
    static bool IsInitialized();

    /// A `T` filled from the remote configuration's object named after `T`, field by field, otherwise with
    /// its constructor defaults; never fails. `T` needs a RemoteRecord<T> field table.
    template <typename T>
    static T GetItemOrDefault() {
        T record = readRemoteRecord<T>(remoteItem(RemoteRecord<T>::Name), remoteSource());
        noteItemInForce(RemoteRecord<T>::Name, remoteRecordToJson(record));
        return record;
    }

    /// Shows a banner when the SDK allows it; `onBannerDisplayed` (may be null) runs when it shows.
    static void ShowBanner(std::function<void()> onBannerDisplayed);
    /// The height of the banner on screen, in density-independent pixels (0 while none shows): the interface
    /// keeps that strip free.
    static float BannerHeightDp();
    /// Records the start of a level (`levelNumber` as decimal text).
    static void OnGameStarted(const std::string& levelNumber, const EventProperties& eventProperties = nullptr,
                              const EventProperties& eventContextProperties = nullptr);
    /// Records the end of a level with the stored cumulative score.
    static void OnGameFinished(bool levelComplete, double score, const std::string& levelNumber,
                               const EventProperties& eventProperties = nullptr,
                               const EventProperties& eventContextProperties = nullptr);
    /// Shows an interstitial as pacing allows (always with `ignoreConditions`); `onComplete` runs exactly
    /// once, on the main thread, also when no ad is shown.
    static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                 const std::string& interstitialType);
    /// True when a rewarded video can be shown now; `showLogs` writes the answer to the log.
    static bool IsRewardedVideoAvailable(bool showLogs);
    /// Shows a rewarded video; `onComplete` runs exactly once, on the main thread: true only when the video
    /// was watched to the end, false otherwise (also at once when none is available).
    static void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType);
    /// Records that a rewarded offer has become visible.
    static void OnRewardedVideoButtonShown(const std::string& rewardedType);
    /// Calls `onRewardedVideoLoadComplete` at once with the current availability, then on every change
    /// until it is unsubscribed. Subscribing the same handler twice is ignored.
    static void SubscribeOnRewardedVideoLoaded(const RewardedVideoLoadedHandler& onRewardedVideoLoadComplete,
                                               bool showLogs);
    /// Stops the calls to a handler given to SubscribeOnRewardedVideoLoaded; safe from inside it.
    static void UnSubscribeOnRewardedVideoLoaded(const RewardedVideoLoadedHandler& onRewardedVideoLoadComplete);
    /// Records a custom analytics event with its properties in order; null providers select the defaults.
    static void TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties,
                                 const std::string& type = "custom",
                                 const std::vector<AnalyticsProvider>* analyticsProviders = nullptr,
                                 const EventProperties& eventContextProperties = nullptr);
    /// Runs the store's restore; `successCallback` (may be null) gets the outcome.
    static void RestorePurchases(std::function<void(bool)> successCallback);
    /// Opens the privacy settings over the game; `onSettingsClosed` (may be null) runs when they close.
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed);
    /// Whether the user has the premium (no-ads) status.
    static bool IsPremium();
    /// Whether in-app purchases are enabled.
    static bool IsIAPEnabled();
    /// Reports a caught exception to crash reporting.
    static void LogException(const std::exception& exception);

    /// Quitting, before the stores go (settings, the data folder): stops and joins the SDK's threads once the
    /// events they hold have reached their subscribers, and drops pending ads without completing them. Calls
    /// after it (components destroyed while the app quits) still work but raise no more ad events. The
    /// application calls it once, before Application::shutdown. Main thread.
    static void Shutdown();
    /// Replaces the backend (tests, tools); the previous one is destroyed, which completes its pending ads.
    /// Initialisation starts again with the new backend. Main thread.
    static void UseBackend(std::unique_ptr<GravletBackend> backend);
    /// The backend in use (the development backend unless another was given).
    static GravletBackend& Backend();
    /// The records handed out by GetItemOrDefault so far, by record name, as the game got them.
    static nlohmann::ordered_json ItemsInForce();
    /// Back to a fresh process: no backend, no subscribers, not initialised (tests).
    static void Reset();

private:
    friend class GravletBackend;
    static nlohmann::ordered_json remoteItem(std::string_view recordName);
    static std::string_view remoteSource();
    static void noteItemInForce(std::string_view recordName, nlohmann::ordered_json values);
    static void finishInit();
    static void setRewardedAvailability(bool available);
};
