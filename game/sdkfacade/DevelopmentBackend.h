#pragma once

#include "game/sdkfacade/AdOverlay.h"
#include "game/sdkfacade/AnalyticsEvents.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/DevBackendSettings.h"
#include "game/sdkfacade/GravletBackend.h"
#include "game/sdkfacade/SdkEvent.h"
#include "game/sdkfacade/SdkJournal.h"
#include "game/sdkfacade/SdkWorker.h"

#include <functional>
#include <optional>
#include <string>

/// The SDK as it behaves on a desktop without the publisher's services: a simulated start-up, rewarded videos
/// and interstitials that load, show as full-screen overlays and raise the mediation's lifecycle events on a
/// worker thread, interstitial pacing, a banner placeholder, remote configuration from `remote_config.json`,
/// everything written to the journal, and `sdk_dev.json` steering it all. The overlays belong to the backend,
/// not to a scene, so they survive scene loads.
class DevelopmentBackend final : public GravletBackend {
public:
    /// File name of the remote configuration inside the data folder.
    static constexpr const char* RemoteConfigFileName = "remote_config.json";
    /// The remote configuration from the file's text: its object of records, or an empty object (with an error
    /// line) when the text is not JSON or not an object.
    static nlohmann::ordered_json ParseRemoteConfig(std::string_view text);

    DevelopmentBackend();
    /// Completes a pending ad (a rewarded video with false), then stops the event thread.
    ~DevelopmentBackend() override;

    /// The development backend in use, or null when the facade uses another one.
    static DevelopmentBackend* Current();

    // Steering, for the debug menu, QA tools and tests. Main thread.
    /// Hears each steering call that changed something, as {"steer": "settings", "settings": {...}},
    /// {"steer": "close"}, {"steer": "tap"} or {"steer": "privacy", "adsConsent": b}, so a session recorder can
    /// repeat what a tester did in the debug menu. Null by default.
    std::function<void(const nlohmann::ordered_json&)> OnSteered;
    /// The settings in force.
    const DevBackendSettings& Settings() const { return settings; }
    /// Replaces the settings live: availability, pacing and privacy follow at once.
    void ApplySettings(const DevBackendSettings& next);
    /// Reads `sdk_dev.json` and `remote_config.json` again.
    void ReloadFiles();
    /// The full-screen ad on screen, or null.
    const AdOverlay* Overlay() const { return active ? &active->overlay : nullptr; }
    /// Placement text of the ad on screen (empty when none).
    const std::string& OverlayPlacement() const;
    /// Presses the overlay's close button; false while it is hidden or without an overlay.
    bool CloseOverlay();
    /// Taps the overlay's ad area; the first tap is the ad's click.
    bool TapOverlay();
    /// Whether the banner placeholder shows.
    bool BannerVisible() const { return bannerVisible; }
    /// Whether the privacy settings screen is open.
    bool PrivacySettingsOpen() const { return privacyOpen; }
    /// Closes the privacy settings screen with the consent given there.
    void ClosePrivacySettings(bool adsConsent);
    /// Whether the simulated start-up has finished.
    bool StartupFinished() const { return phase == Phase::Ready; }
    /// One line per state the debug menu shows (init, ads, pacing, premium, privacy).
    std::vector<std::pair<std::string, std::string>> Status() const;
    /// The remote configuration file's content (an object, empty when there is none).
    const nlohmann::ordered_json& RemoteConfig() const { return remoteConfig; }
    /// The journal.
    const SdkJournal& Journal() const { return journal; }
    /// Waits until every lifecycle event raised so far has reached its subscribers (tests).
    void FlushEvents() { worker.flush(); }

    void Start() override;
    void Shutdown() override;
    void Update(float unscaledDelta) override;
    void RecordCall(std::string_view operation, const nlohmann::ordered_json& arguments) override;
    nlohmann::ordered_json RemoteItem(std::string_view recordName) override;
    std::string_view RemoteSource() const override { return RemoteConfigFileName; }
    bool ShowBanner() override;
    /// A phone banner's height while the placeholder shows.
    float BannerHeightDp() const override { return bannerVisible ? BannerDp : 0.f; }
    static constexpr float BannerDp = 50.f;
    void GameStarted(const std::string& levelNumber) override;
    void GameFinished(bool levelComplete, double score, const std::string& levelNumber) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          const std::string& interstitialType) override;
    bool IsRewardedVideoAvailable() override { return rewarded.state == LoadState::Ready; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
    void TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties,
                          const std::string& type) override;
    void RestorePurchases(std::function<void(bool)> successCallback) override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
    bool IsPremium() override { return settings.premium; }
    bool IsIAPEnabled() override { return settings.iapEnabled; }
    void LogException(const std::exception& exception) override;

private:
    enum class Phase { NotStarted, Starting, Ready };
    enum class LoadState { Idle, Loading, Ready };
    struct Loader {
        LoadState state = LoadState::Idle;
        double readyAt = 0;
        AdEventInfo info;
        int serial = 0;
    };
    struct ActiveAd {
        AdOverlay overlay;
        std::string placement;
        AdEventInfo info;
        std::function<void(bool)> onRewardedComplete;
        std::function<void()> onInterstitialComplete;
    };

    void applyPrivacyAndPurchases();
    void startMediation();
    void requestRewarded();
    void requestInterstitial();
    void finishActiveAd();
    void note(nlohmann::ordered_json entry);
    void noteAd(std::string_view format, const std::string& placement, std::string_view outcome,
                nlohmann::ordered_json details = nlohmann::ordered_json::object());
    template <typename Info>
    void emit(SdkEvent<const Info*>& event, std::string_view name, const Info& info, nlohmann::ordered_json payload);
    void emitAttribution(const AttributionData& attribution);
    AdEventInfo newAdInfo(std::string_view format, int serial) const;

    // The journal outlives the worker (members die in reverse order), so queued events can still write to it.
    SdkJournal journal;
    DevBackendSettings settings;
    nlohmann::ordered_json remoteConfig = nlohmann::ordered_json::object();
    Phase phase = Phase::NotStarted;
    double clock = 0;  // real seconds since Start
    Loader rewarded;
    Loader interstitial;
    std::optional<double> lastInterstitialAt;
    std::optional<ActiveAd> active;
    bool pauseWanted = false;
    bool pauseSent = false;
    bool bannerVisible = false;
    bool privacyOpen = false;
    std::function<void()> onPrivacyClosed;
    std::optional<double> gameStartedAt;
    int badFrames = 0;
    int terribleFrames = 0;
    SdkWorker worker;
};
