#pragma once

#include "game/sdkfacade/EventProperties.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What the facade needs from the services behind it. The facade keeps the guarantees its callers rely on
/// (init handlers once, completions once and on the main thread, availability fan-out); a backend only
/// serves. Every method is called on the main thread.
class GravletBackend {
public:
    virtual ~GravletBackend() = default;

    /// Starts the SDK's initialisation; the backend calls reportInitFinished() once when it is done.
    virtual void Start() = 0;
    /// The app is quitting: stop and join every thread the backend runs, after they delivered what was queued,
    /// and drop pending ads without completing them (the game is being torn down). Calls after it are still
    /// served, on the main thread only. Called at most once.
    virtual void Shutdown() {}
    /// Once per frame with the frame's unscaled seconds (ads run on real time, not game time).
    virtual void Update(float unscaledDelta) { (void)unscaledDelta; }
    /// Notes a facade call: the operation's name and its arguments by parameter name.
    virtual void RecordCall(std::string_view operation, const nlohmann::ordered_json& arguments) = 0;

    /// The remote configuration's object for `recordName`, or null when there is none.
    virtual nlohmann::ordered_json RemoteItem(std::string_view recordName) = 0;
    /// Where remote items come from, for messages about bad values (a file's name); empty when nothing to name.
    virtual std::string_view RemoteSource() const { return {}; }
    /// Shows the banner when the SDK allows it; true when it shows.
    virtual bool ShowBanner() = 0;
    /// The height of the banner on screen now, in density-independent pixels; 0 while none shows.
    virtual float BannerHeightDp() const { return 0.f; }
    /// A level started.
    virtual void GameStarted(const std::string& levelNumber) = 0;
    /// A level ended.
    virtual void GameFinished(bool levelComplete, double score, const std::string& levelNumber) = 0;
    /// Shows an interstitial if pacing allows (always when `ignoreConditions`); `onComplete` must be called
    /// exactly once, shown or not.
    virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                  const std::string& interstitialType) = 0;
    /// Whether a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    /// Shows a rewarded video; `onComplete` must be called exactly once, true only when watched to the end and
    /// false at once when none is available.
    virtual void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) = 0;
    /// A custom analytics event.
    virtual void TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties,
                                  const std::string& type) = 0;
    /// Restores the store's purchases; `successCallback` (may be empty) gets the outcome.
    virtual void RestorePurchases(std::function<void(bool)> successCallback) = 0;
    /// Opens the privacy settings; `onSettingsClosed` (may be empty) runs when they close.
    virtual void ShowGDPRSettings(std::function<void()> onSettingsClosed) = 0;
    /// Whether the user has the premium (no-ads) status.
    virtual bool IsPremium() = 0;
    /// Whether in-app purchases are enabled.
    virtual bool IsIAPEnabled() = 0;
    /// Reports a caught exception to crash reporting.
    virtual void LogException(const std::exception& exception) = 0;

protected:
    /// Tells the facade that initialisation has finished (once; later calls are ignored).
    static void reportInitFinished();
    /// Tells the facade the rewarded-video availability now; subscribers hear only changes.
    static void reportRewardedAvailability(bool available);
};
