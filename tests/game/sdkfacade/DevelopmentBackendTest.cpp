/*
 * Drives a DevelopmentBackend through the Gravlet calls a game makes and checks what the game, the
 * tester and the journal get to see. A test writes a settings file, installs the backend and
 * advances time in frames with step. Results come back through completion handlers, the overlay on
 * screen, the storage counters and a journal file of one JSON object per line. Lifecycle events
 * are raised on a separate thread, so tests call FlushEvents before they rely on what those events
 * left behind.
 */
#include "SdkTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/AnalyticsUserIdHelper.h"
#include "game/sdkfacade/DevelopmentBackend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Short times so a whole ad takes a few frames of 0.1 s.
constexpr const char* quickSettings = R"({
    "initSeconds": 0.2, "rewardedLoadSeconds": 0.5, "rewardedDurationSeconds": 1.0,
    "interstitialLoadSeconds": 0.3, "interstitialMinIntervalSeconds": 10, "interstitialCloseDelaySeconds": 0.5,
    "interstitialDurationSeconds": 2.0})";

// Reads the file afresh on each call, so a test sees what has been journalled up to that moment. A
// line that isn't valid JSON makes parse throw and fails the test, while a file that can't be
// opened gives an empty list. The ordered JSON type keeps members as written, which the exact text
// comparisons below depend on.
std::vector<nlohmann::ordered_json> journalLines() {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream file(engine::DataFolder() + SdkJournal::FileName);
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

// Collects one member from the lines of one kind, in file order. Those lines must all hold that
// member as text: the lines are const here, so a lookup can't add a missing one.
std::vector<std::string> journalOf(const std::string& kind, const std::string& member) {
    std::vector<std::string> values;
    for (const auto& line : journalLines())
        if (line["kind"] == kind) values.push_back(line[member].get<std::string>());
    return values;
}

// Writes into a list owned by the test, so that what was heard outlives the component when its
// scene is rebuilt. The pointer must be set before the first pause arrives.
class PauseProbe : public engine::Component {
public:
    std::vector<bool>* pauses = nullptr;
    void OnApplicationPause(bool paused) override { pauses->push_back(paused); }
};

}  // namespace

class DevBackend : public SdkTest {
protected:
    // Writes the settings before the backend is built, so they are in place whenever it reads
    // them. Gravlet then owns the backend, and the returned reference holds only until Gravlet
    // resets or gets another one.
    DevelopmentBackend& start(const std::string& settingsJson = quickSettings) {
        EXPECT_TRUE(engine::WriteTextFileAtomic(engine::DataFolder() + DevBackendSettings::FileName, settingsJson));
        auto owned = std::make_unique<DevelopmentBackend>();
        DevelopmentBackend& backend = *owned;
        Gravlet::UseBackend(std::move(owned));
        return backend;
    }
    // Steps until `done` or a time-out of 100 frames.
    static void stepUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no time.
        // Running out of frames is not reported here; the caller's next expectation has to notice
        // it.
        for (int i = 0; i < 100 && !done(); ++i) step();
    }
};

TEST_F(DevBackend, StartUpSetsUpAdNetworksBeforeItReportsInitialised) {
    for (const bool adUnits : {true, false}) {
        SCOPED_TRACE(adUnits);
        // The step added below captures this round's list by reference, so steps left from the
        // round before must go first.
        MediationStartup::Reset();
        std::vector<std::string> order;
        MediationStartup::AddNetworkStep([&](const MediationStartupInfo& info) {
            order.push_back(info.consent ? "network step, consent" : "network step");
        });
        // Doubled braces are literal ones for fmt; the single pair takes true or false from
        // adUnits.
        start(fmt::format(R"({{"initSeconds": 0.2, "adUnitsConfigured": {}, "adsConsent": true}})", adUnits));
        Gravlet::SubscribeOnInitFinishedEvent([&](GravletInitCallbackResult) { order.push_back("init finished"); });
        step();
        // One frame is 0.1 s of the 0.2 s start-up; the two further frames bring it to 0.3 s, past
        // the end.
        EXPECT_TRUE(order.empty()) << "start-up is not instant";
        step(2);
        // Without configured ad units the network step is left out, but initialisation must still
        // be reported.
        if (adUnits)
            EXPECT_EQ(order, (std::vector<std::string>{"network step, consent", "init finished"}));
        else
            EXPECT_EQ(order, (std::vector<std::string>{"init finished"}));
    }
}

TEST_F(DevBackend, RewardedFlowLoadsShowsAndJournalsEveryStep) {
    DevelopmentBackend& backend = start();
    std::vector<bool> availability;
    // Subscribing reports the current state at once, which accounts for the leading false in the
    // list checked below.
    Gravlet::SubscribeOnRewardedVideoLoaded([&](bool v) { availability.push_back(v); }, false);
    stepUntil([] { return Gravlet::IsRewardedVideoAvailable(false); });
    ASSERT_TRUE(Gravlet::IsRewardedVideoAvailable(false));

    std::vector<bool> results;
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_CoinMultiplier");
    ASSERT_NE(backend.Overlay(), nullptr);
    EXPECT_EQ(backend.OverlayPlacement(), "RV_CoinMultiplier");
    EXPECT_TRUE(backend.TapOverlay());
    EXPECT_FALSE(backend.TapOverlay()) << "only the first tap is the click";
    stepUntil([&] { return !results.empty(); });
    // A further second is longer than the 0.5 s load time, so the next video becomes available. It
    // would also expose a completion that ran twice.
    step(10);
    // Waits for the event thread, so that the lifecycle lines are in the journal before it is
    // read.
    backend.FlushEvents();

    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(availability, (std::vector<bool>{false, true, false, true})) << "the next video loads after";
    EXPECT_EQ(journalOf("ad", "outcome"), (std::vector<std::string>{"shown", "clicked", "watched"}));
    // The order follows the settings: both loads start together, and the interstitial is ready
    // after 0.3 s, before the rewarded video at 0.5 s. The last two entries belong to the next
    // video, requested once this one has closed.
    EXPECT_EQ(journalOf("lifecycle", "event"),
              (std::vector<std::string>{
                  "OnAttributionChangedEvent", "OnRewardedVideoLoadRequestEvent", "OnInterstitialLoadRequestEvent",
                  "OnInterstitialLoadedEvent", "OnRewardedVideoLoadedEvent", "OnRewardedVideoShownEvent",
                  "OnImpressionTrackedEvent", "OnRewardedVideoAdReviewEvent", "OnRewardedVideoClickedEvent",
                  "OnRewardedVideoClosedEvent", "OnRewardedVideoLoadRequestEvent", "OnRewardedVideoLoadedEvent"}));
    for (const auto& line : journalLines()) {
        if (line["kind"] == "call" && line["operation"] == "ShowRewardedVideo") {
            // The text is compared as a whole, so the order of the arguments counts too. A handler
            // can't be written as JSON and appears as the word "handler".
            EXPECT_EQ(line["arguments"].dump(), R"({"onComplete":"handler","rewardedType":"RV_CoinMultiplier"})");
        }
        if (line["kind"] == "lifecycle" && line["event"] == "OnRewardedVideoClosedEvent") {
            EXPECT_EQ(line["payload"]["AdReward"], true);
            // The duration is in milliseconds: the 1.0 s video watched to its end gives at least
            // 1000.
            EXPECT_GE(line["payload"]["AdDuration"].get<int>(), 1000);
        }
    }
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    EXPECT_EQ(storage.GetShowRewardedVideoCount(), 1);
    EXPECT_EQ(storage.GetRewardedVideoWatchedCount(), 1);
}

TEST_F(DevBackend, RewardedOutcomeFollowsTheTesterOrTheForcedResult) {
    // One round: the forced result from the settings, whether the tester presses close, whether
    // that press is accepted, and the value the game must receive. closeAccepted is looked at only
    // when the button is pressed.
    struct Case {
        const char* forced;
        bool pressClose;
        bool closeAccepted;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"none", true, true, false},
        {"none", false, false, true},
        {"watched", true, false, true},
        {"closed", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.forced) + (c.pressClose ? ", close pressed" : ""));
        // Drops the previous round's backend before new settings are written and a new one starts.
        Gravlet::Reset();
        DevelopmentBackend& backend = start(fmt::format(
            R"({{"initSeconds": 0, "rewardedLoadSeconds": 0, "rewardedDurationSeconds": 3, "rewardedForcedResult": "{}"}})",
            c.forced));
        // Start-up and loading both take zero seconds here, so a single frame makes the video
        // available.
        step();
        std::vector<bool> results;
        Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "ChestRoom");
        step();
        if (c.pressClose) {
            // With a forced "watched" the press is refused and the ad runs on for its 3 s, so the
            // game still hears true.
            EXPECT_EQ(backend.CloseOverlay(), c.closeAccepted);
        }
        stepUntil([&] { return !results.empty(); });
        // Frames after the first result would reveal a second completion, since the whole list is
        // compared.
        step(5);
        EXPECT_EQ(results, std::vector<bool>{c.expected});
        EXPECT_EQ(backend.Overlay(), nullptr);
    }
}

TEST_F(DevBackend, InterstitialsArePacedAndAlwaysComplete) {
    DevelopmentBackend& backend = start();
    int completions = 0;
    stepUntil([&] { return backend.StartupFinished(); });
    // Four frames are 0.4 s, enough for the 0.3 s load that follows start-up.
    step(4);  // loaded
    Gravlet::ShowInterstitial([&] { ++completions; }, false, "FS_EndGame");
    ASSERT_NE(backend.Overlay(), nullptr);
    EXPECT_FALSE(backend.CloseOverlay()) << "the close button shows after a moment";
    // Six frames are 0.6 s, past the close delay of 0.5 s but well short of the 2 s after which
    // the ad closes itself.
    step(6);
    EXPECT_TRUE(backend.Overlay()->canClose());
    EXPECT_TRUE(backend.CloseOverlay());
    // The completion runs inside CloseOverlay, without waiting for another frame.
    EXPECT_EQ(completions, 1);
    step(5);  // the next one has loaded, but pacing holds it back

    Gravlet::ShowInterstitial([&] { ++completions; }, false, "FS_FailLevel");
    // An interstitial held back by pacing shows nothing but still completes at once. A game that
    // waits for the completion before moving on would otherwise hang.
    EXPECT_EQ(backend.Overlay(), nullptr);
    EXPECT_EQ(completions, 2);
    Gravlet::ShowInterstitial([&] { ++completions; }, true, "FS_FailLevel");
    ASSERT_NE(backend.Overlay(), nullptr) << "ignoreConditions bypasses pacing";
    stepUntil([&] { return backend.Overlay() == nullptr; });  // closes itself
    EXPECT_EQ(completions, 3);

    // Joins placement, outcome and, where there is one, the reason into one text per line. Only
    // the skipped ad carries a reason, so contains is asked before the member is read.
    std::vector<std::string> outcomes;
    for (const auto& line : journalLines())
        if (line["kind"] == "ad" && line["format"] == "interstitial")
            outcomes.push_back(line["placement"].get<std::string>() + " " + line["outcome"].get<std::string>() +
                               (line.contains("reason") ? " " + line["reason"].get<std::string>() : ""));
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"FS_EndGame shown", "FS_EndGame dismissed", "FS_FailLevel skipped pacing",
                                        "FS_FailLevel shown", "FS_FailLevel dismissed"}));
    // Three were requested, but the one skipped for pacing is not counted as shown.
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetShowInterstitialCount(), 2);
}

TEST_F(DevBackend, AdSurvivesASceneReloadAndPausesTheGameWhileShown) {
    DevelopmentBackend& backend = start();
    std::vector<bool> results;
    std::vector<bool> pauses;
    int builds = 0;
    // The builder runs on each load of the scene, so builds counts loads, and each load gets a new
    // probe that reports into the same list.
    engine::SceneManager::registerScene("WendrixGame", [&](engine::Scene&) {
        ++builds;
        engine::GameObject::create("probe").addComponent<PauseProbe>().pauses = &pauses;
    });
    engine::SceneManager::loadSceneNow("WendrixGame");
    stepUntil([] { return Gravlet::IsRewardedVideoAvailable(false); });
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_Revive");
    step();
    // Unlike loadSceneNow this request is carried out during the frame that follows, so builds is
    // checked after a step.
    engine::SceneManager::LoadScene("WendrixGame");
    step();
    EXPECT_EQ(builds, 2);
    EXPECT_NE(backend.Overlay(), nullptr) << "the overlay belongs to no scene";
    stepUntil([&] { return !results.empty(); });
    step(3);
    // The completion must reach the game although the scene that was current when the ad was
    // requested has been replaced.
    EXPECT_EQ(results, std::vector<bool>{true});
    // The first scene's probe heard the pause; the rebuilt scene's probe hears the resume.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// Under tsan this shows that the lifecycle events, raised on the SDK's thread, reach handlers that the main
// thread registered, while the main thread keeps reading the storage and the availability.
TEST_F(DevBackend, LifecycleEventsComeOnAWorkerThreadAndGameEventsOnTheMainThread) {
    DevelopmentBackend& backend = start();
    // Guards adThreads, which is filled on the event thread. The finished and gameThreads lists
    // need no lock, because game events are raised on the main thread that also reads them.
    std::mutex mutex;
    std::vector<std::thread::id> adThreads;
    std::atomic<int> closedWithReward{0};
    const auto record = [&] {
        std::lock_guard lock(mutex);
        adThreads.push_back(std::this_thread::get_id());
    };
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.subscribe([&](const AdEventInfo*) { record(); });
    AnalyticsManager::OnRewardedVideoLoadedEvent.subscribe([&](const AdLoadedInfo* info) {
        record();
        EXPECT_EQ(info->RewardedVideoCpm, 0.02);
    });
    AnalyticsManager::OnRewardedVideoClosedEvent.subscribe([&](const AdClosedInfo* info) {
        record();
        if (info->AdReward == true) ++closedWithReward;
    });
    AnalyticsManager::OnAttributionChangedEvent.subscribe([&](const AttributionInfo*) { record(); });
    std::vector<GameFinishedInfo> finished;
    std::vector<std::thread::id> gameThreads;
    AnalyticsManager::OnGameFinishedEvent.subscribe([&](const GameFinishedInfo* info) {
        // Keeps a copy of the event's data, so that the test doesn't rely on the pointer after the
        // handler returns.
        finished.push_back(*info);
        gameThreads.push_back(std::this_thread::get_id());
    });
    int metricsReports = 0;
    AnalyticsManager::OnTrackPerformanceMetricsEvent.subscribe(
        [&](const PerformanceMetricsInfo*) { ++metricsReports; });

    Gravlet::OnGameStarted("4");
    stepUntil([] { return Gravlet::IsRewardedVideoAvailable(false); });
    bool done = false;
    Gravlet::ShowRewardedVideo([&](bool) { done = true; }, "RV_SkipLevel");
    stepUntil([&] { return done; });
    Gravlet::OnGameFinished(true, 120.0, "5");
    // Lets the event thread run the remaining handlers, so the close event and the next load
    // request are counted before the checks.
    backend.FlushEvents();

    std::lock_guard lock(mutex);
    ASSERT_GE(adThreads.size(), 5u);  // attribution, request, loaded, closed, next request
    for (const auto id : adThreads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(closedWithReward.load(), 1);
    const auto attribution = AnalyticsManager::GetAttributionData();
    ASSERT_TRUE(attribution);
    EXPECT_EQ(attribution->Info.Network, "Organic");
    EXPECT_EQ(attribution->UserId, "dev-" + AnalyticsUserIdHelper::GetUserId());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].status);
    // At least 1.7 s of frames lie between start and finish: 0.2 s start-up, 0.5 s loading and 1.0
    // s of ad. In milliseconds that is well above 1000.
    EXPECT_GT(finished[0].gameDuration, 1000);
    EXPECT_EQ(gameThreads[0], std::this_thread::get_id());
    EXPECT_EQ(metricsReports, 1);
    // The game started on level "4" and finished with "5"; the storage holds the later one, as a
    // number.
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetCurrentLevel(), 5);
    EXPECT_EQ(AnalyticsStorageHelper::Instance().GetGameCount(), 1);
}

TEST_F(DevBackend, DevFileSteersAvailabilityPremiumPrivacyAndPurchases) {
    LogCapture log;
    // Mixes usable values with two bad ones: a text where a number belongs and a purchase type
    // that doesn't exist. Each costs one warning, and the other settings still apply.
    DevelopmentBackend& backend = start(R"({
        "initSeconds": 0, "rewardedAvailable": false, "premium": true, "iapEnabled": false, "adsConsent": false,
        "authorizationStatus": "Denied", "ccpaApplicable": true, "rewardedLoadSeconds": "soon",
        "purchases": [{"id": "no_ads", "type": "NonConsumable", "price": 2.99, "currency": "EUR"}, {"type": "Odd"}]})");
    step(20);
    EXPECT_FALSE(Gravlet::IsRewardedVideoAvailable(false));
    EXPECT_TRUE(Gravlet::IsPremium());
    EXPECT_FALSE(Gravlet::IsIAPEnabled());
    const Privacy privacy = GravletCore::GetPrivacy();
    EXPECT_FALSE(privacy.HasAdsConsent());
    EXPECT_EQ(privacy.GetAuthorizationStatus(), AuthorizationStatus::Denied);
    EXPECT_TRUE(privacy.IsCcpaApplicable());
    const auto purchases = UserPurchasedProducts::All();
    // The purchase with the odd type has no id or price either, yet it is kept, with the type
    // Unknown.
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].ProductId, "no_ads");
    EXPECT_EQ(purchases[0].Type, ProductType::NonConsumable);
    EXPECT_EQ(purchases[0].LocalizedPrice, 2.99);
    EXPECT_EQ(purchases[1].Type, ProductType::Unknown);
    EXPECT_EQ(log.count(LogLevel::Warning, "sdk_dev.rewardedLoadSeconds is a text \"soon\""), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "purchase type \"Odd\" is unknown"), 1);

    int completions = 0;
    // The flag set here bypasses pacing, but not premium: the ad is skipped and the completion
    // still runs at once.
    Gravlet::ShowInterstitial([&] { ++completions; }, true, "FS_EndGame");
    EXPECT_EQ(completions, 1) << "premium users see no interstitial";
    std::vector<bool> results;
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "UnlockTrail");
    // No frame has passed since the call: with no video available the answer is an immediate
    // false.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(journalOf("ad", "outcome"), (std::vector<std::string>{"skipped", "unavailable"}));

    // Switched on live, as from the debug menu: the video loads and subscribers hear it.
    std::vector<bool> availability;
    Gravlet::SubscribeOnRewardedVideoLoaded([&](bool v) { availability.push_back(v); }, false);
    // This is a copy, so the edits below reach the backend only through ApplySettings.
    DevBackendSettings settings = backend.Settings();
    settings.rewardedAvailable = true;
    settings.rewardedLoadSeconds = 0.3f;
    backend.ApplySettings(settings);
    // Half a second covers the new load time of 0.3 s. The list then holds the false reported on
    // subscribing and the true from the load.
    step(5);
    EXPECT_EQ(availability, (std::vector<bool>{false, true}));
}

// Deeply nested files are refused before anything is built from them, as the remote configuration is.
TEST_F(DevBackend, DeeplyNestedSettingsFileIsIgnoredWithAnErrorLine) {
    LogCapture log;
    // 8000 arrays inside one another, far beyond the limit of 64 levels named in the error.
    const std::string deep = std::string(8000, '[') + std::string(8000, ']');
    DevelopmentBackend& backend = start(R"({"premium": true, "purchases": )" + deep + "}");
    EXPECT_EQ(log.count(LogLevel::Error, "sdk_dev.json: arrays and objects nest deeper than 64 levels"), 1);
    // The premium entry stands before the nested part and is valid in itself, but the file is
    // refused as a whole.
    EXPECT_FALSE(backend.Settings().premium) << "the defaults are used";
    EXPECT_EQ(backend.Settings().toJson(), DevBackendSettings{}.toJson());

    ASSERT_TRUE(engine::WriteTextFileAtomic(engine::DataFolder() + DevelopmentBackend::RemoteConfigFileName,
                                            R"({"GameplayConfig": )" + deep + "}"));
    // Reads both files again, so the settings file logs its error a second time and the remote
    // configuration its first.
    backend.ReloadFiles();
    EXPECT_EQ(log.count(LogLevel::Error, "sdk_dev.json: arrays and objects nest deeper"), 2);
    EXPECT_EQ(log.count(LogLevel::Error, "remote_config.json: arrays and objects nest deeper"), 1);
    EXPECT_TRUE(backend.RemoteConfig().empty());
}

// Quitting: Shutdown returns only once the events already raised have reached their subscribers and the event
// thread has ended; the ad on screen is dropped, not completed, and later calls raise no events.
TEST_F(DevBackend, ShutdownDeliversWhatIsQueuedThenStopsTheEventThread) {
    DevelopmentBackend& backend = start();
    stepUntil([] { return Gravlet::IsRewardedVideoAvailable(false); });
    // Atomic because the handlers below run on the event thread while the test reads the counts on
    // the main thread.
    std::atomic<int> shown{0};
    std::atomic<int> impressions{0};
    AnalyticsManager::OnRewardedVideoShownEvent.subscribe([&](const AdEventInfo*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // still busy when the player quits
        ++shown;
    });
    AnalyticsManager::OnImpressionTrackedEvent.subscribe([&](const ImpressionInfo*) { ++impressions; });
    std::vector<bool> results;
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_Revive");
    ASSERT_NE(backend.Overlay(), nullptr);

    // Must wait out the 50 ms handler: if it returned early, shown could still be 0 on the next
    // line.
    Gravlet::Shutdown();
    EXPECT_EQ(shown.load(), 1);
    EXPECT_EQ(impressions.load(), 1);
    // Gravlet still holds the backend after a shutdown, so the reference stays usable until the
    // Reset further down.
    EXPECT_EQ(backend.Overlay(), nullptr);
    Gravlet::ShowBanner(nullptr);
    Gravlet::Shutdown();  // a second call changes nothing
    step(10);
    backend.FlushEvents();
    EXPECT_EQ(impressions.load(), 1) << "no event after the shutdown";
    EXPECT_TRUE(results.empty()) << "the game is being torn down: its continuation does not run";
    // The last "shown" is the banner requested after the shutdown: the call is still journalled
    // although it raises no event. The rewarded video ends as "abandoned", with neither a watched
    // nor a closed result.
    EXPECT_EQ(journalOf("ad", "outcome"), (std::vector<std::string>{"shown", "abandoned", "shown"}));
    const auto sdkLines = journalOf("sdk", "what");
    EXPECT_EQ(std::count(sdkLines.begin(), sdkLines.end(), "shut down"), 1);

    // The first call after the shutdown gets a backend without an event thread.
    Gravlet::Reset();
    Gravlet::Shutdown();
    Gravlet::ShowBanner(nullptr);
    // Asks for the current backend, because the reference from the start of the test ended with
    // the Reset. The flush must return even though this backend has no event thread to wait for.
    DevelopmentBackend::Current()->FlushEvents();
    EXPECT_EQ(impressions.load(), 1);
}
