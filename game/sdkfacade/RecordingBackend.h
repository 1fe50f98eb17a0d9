#pragma once

#include "game/sdkfacade/GravletBackend.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

/// A backend for unit tests: records every facade call and lets the test play the SDK's part (finish
/// initialisation, complete videos and interstitials, flip availability, deliver events on another thread).
/// Pending ads are completed (false) when it is destroyed.
class RecordingBackend final : public GravletBackend {
public:
    struct Call {
        std::string operation;
        nlohmann::ordered_json arguments;
    };

    /// `finishInitOnStart`: report the end of initialisation as soon as the facade starts the backend.
    explicit RecordingBackend(bool finishInitOnStart = true);
    ~RecordingBackend() override;

    /// Every facade call so far, in order.
    const std::vector<Call>& Calls() const { return calls; }
    /// The calls of one operation, in order.
    std::vector<Call> CallsOf(std::string_view operation) const;

    /// Reports the end of initialisation now.
    void FinishInit() { reportInitFinished(); }
    /// Sets the rewarded-video availability and tells the facade.
    void SetRewardedAvailable(bool available);
    /// Completes the oldest pending rewarded video; false when none is pending.
    bool CompleteRewardedVideo(bool watched);
    /// Completes the oldest pending interstitial; false when none is pending.
    bool CompleteInterstitial();
    /// Rewarded videos shown and not completed yet.
    std::size_t PendingRewardedVideos() const { return pendingRewarded.size(); }
    /// Interstitials asked for and not completed yet.
    std::size_t PendingInterstitials() const { return pendingInterstitials.size(); }
    /// Completion of the oldest pending rewarded video, for tests that misbehave on purpose (calling it twice).
    std::function<void(bool)> TakeRewardedCompletion();
    /// The remote configuration: an object with one member per record name.
    void SetRemoteConfig(nlohmann::ordered_json config) { remoteConfig = std::move(config); }
    /// Sets the premium and in-app-purchase answers.
    void SetPremium(bool premium) { this->premium = premium; }
    void SetIapEnabled(bool enabled) { iapEnabled = enabled; }
    /// Runs `work` on a new thread and waits for it: the way a mediation SDK delivers events.
    static void DeliverOnWorkerThread(const std::function<void()>& work);
    /// Exceptions given to LogException, by message.
    const std::vector<std::string>& Exceptions() const { return exceptions; }

    void Start() override;
    void RecordCall(std::string_view operation, const nlohmann::ordered_json& arguments) override;
    nlohmann::ordered_json RemoteItem(std::string_view recordName) override;
    bool ShowBanner() override { return true; }
    void GameStarted(const std::string&) override {}
    void GameFinished(bool, double, const std::string&) override {}
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          const std::string& interstitialType) override;
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
    void TrackCustomEvent(const std::string&, const EventProperties&, const std::string&) override {}
    void RestorePurchases(std::function<void(bool)> successCallback) override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
    bool IsPremium() override { return premium; }
    bool IsIAPEnabled() override { return iapEnabled; }
    void LogException(const std::exception& exception) override { exceptions.push_back(exception.what()); }

private:
    bool finishInitOnStart;
    std::vector<Call> calls;
    bool rewardedAvailable = false;
    std::deque<std::function<void(bool)>> pendingRewarded;
    std::deque<std::function<void()>> pendingInterstitials;
    nlohmann::ordered_json remoteConfig = nlohmann::ordered_json::object();
    bool premium = false;
    bool iapEnabled = true;
    std::vector<std::string> exceptions;
};
