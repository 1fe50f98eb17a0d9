#pragma once

#include "game/sdkfacade/EventProperties.h"

#include <chrono>
#include <optional>
#include <string>

/// Counters the SDK keeps about this install. Every read and write is safe from any thread; values persist
/// in the settings store.
class IAnalyticStorage {
public:
    virtual ~IAnalyticStorage() = default;

    /// The level the player is on, as last reported by the game (a number, or the text given when it was not
    /// one); 1 before the first report.
    virtual EventProperties GetCurrentLevel() const = 0;
    /// Games started since install.
    virtual int GetGameCount() const = 0;
    /// Rewarded videos watched to the end since install.
    virtual int GetRewardedVideoWatchedCount() const = 0;
    /// Interstitials shown since install.
    virtual int GetShowInterstitialCount() const = 0;
    /// Rewarded videos shown since install (watched or not).
    virtual int GetShowRewardedVideoCount() const = 0;
    /// First launch of the app (UTC), or nullopt before RecordAppLaunch ran once.
    virtual std::optional<std::chrono::system_clock::time_point> GetFirstLaunchDate() const = 0;
    /// App launches since install.
    virtual int GetAppLaunchCount() const = 0;

    // Written by the SDK only.
    /// Stores the level the game reported (decimal text).
    virtual void SetCurrentLevel(const std::string& levelNumber) = 0;
    /// Counts a started game.
    virtual void IncrementGameCount() = 0;
    /// Counts a rewarded video watched to the end.
    virtual void IncrementRewardedVideoWatchedCount() = 0;
    /// Counts an interstitial shown.
    virtual void IncrementShowInterstitialCount() = 0;
    /// Counts a rewarded video shown.
    virtual void IncrementShowRewardedVideoCount() = 0;
    /// Counts an app launch at `now`; the first one also sets the first launch date.
    virtual void RecordAppLaunch(std::chrono::system_clock::time_point now) = 0;
};

/// Access to the SDK's analytics storage.
class AnalyticsStorageHelper {
public:
    /// The one storage of the process.
    static IAnalyticStorage& Instance();
};
