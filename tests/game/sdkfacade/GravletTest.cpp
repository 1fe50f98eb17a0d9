/*
 * Checks the promises Gravlet itself makes to the game, with a RecordingBackend in place of a real
 * SDK. The test plays the backend's part by finishing start-up, changing availability or
 * completing an ad, and then looks at what the game's handlers heard. Those promises are that a
 * completion runs exactly once and on the main thread, that subscribers hear changes in order, and
 * that calls reach the backend with named arguments. Completions from other threads need a step
 * before they arrive.
 */
#include "SdkTestFixture.h"
#include "engine/core/Log.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/GravletCustomEvents.h"
#include "game/sdkfacade/GravletPlacements.h"

#include <thread>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;

class GravletFacade : public SdkTest {};

TEST_F(GravletFacade, InitHandlerRunsOnceWhenInitFinishesAndAtOnceAfter) {
    // Passing false leaves start-up unfinished until the test calls FinishInit.
    RecordingBackend& backend = useRecording(false);
    int early = 0;
    Gravlet::SubscribeOnInitFinishedEvent([&](GravletInitCallbackResult) { ++early; });
    EXPECT_EQ(early, 0);
    backend.FinishInit();
    // The second report must not run the handler again; early stays at 1.
    backend.FinishInit();
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(Gravlet::IsInitialized());

    int late = 0;
    Gravlet::SubscribeOnInitFinishedEvent([&](GravletInitCallbackResult) { ++late; });
    // Initialisation is already over, so the handler runs inside the subscribe call. It is not
    // kept for the next FinishInit either, which the sum below confirms.
    EXPECT_EQ(late, 1);
    backend.FinishInit();
    EXPECT_EQ(early + late, 2);
}

// The configuration loader's pattern: the handler unsubscribes itself first thing; a second handler
// unsubscribed by the first one before its turn must not run.
TEST_F(GravletFacade, InitHandlerMayUnsubscribeItselfAndOthers) {
    RecordingBackend& backend = useRecording(false);
    std::vector<std::string> calls;
    Gravlet::InitFinishedHandler second = [&](GravletInitCallbackResult) { calls.push_back("second"); };
    // Declared before it is assigned, so that the lambda can capture the variable and pass it to
    // the unsubscribe call. Removal works by handler, so the same object must be used for both
    // calls.
    Gravlet::InitFinishedHandler first;
    first = [&](GravletInitCallbackResult) {
        Gravlet::UnSubscribeOnInitFinishedEvent(first);
        Gravlet::UnSubscribeOnInitFinishedEvent(second);
        calls.push_back("first");
    };
    Gravlet::SubscribeOnInitFinishedEvent(first);
    Gravlet::SubscribeOnInitFinishedEvent(first);  // the same handler twice still runs once
    Gravlet::SubscribeOnInitFinishedEvent(second);
    backend.FinishInit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(GravletFacade, RewardedCompletionRunsExactlyOnceOnEveryPath) {
    // One way a video can end: play acts for the backend after the video is requested, expected
    // lists everything the game must hear, and warnings counts the complaints about a second
    // completion.
    struct Case {
        const char* name;
        bool available;
        std::function<void(RecordingBackend&)> play;
        std::vector<bool> expected;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"watched", true, [](RecordingBackend& b) { b.CompleteRewardedVideo(true); }, {true}, 0},
        {"closed", true, [](RecordingBackend& b) { b.CompleteRewardedVideo(false); }, {false}, 0},
        {"unavailable", false, [](RecordingBackend&) {}, {false}, 0},
        {"completed twice by the backend",
         true,
         [](RecordingBackend& b) {
             // Taking the completion out of the backend lets the test call it twice. The first
             // value, true, stands; the later false is dropped with one warning.
             auto completion = b.TakeRewardedCompletion();
             completion(true);
             completion(false);
         },
         {true},
         1},
        {"backend replaced meanwhile",
         true,
         [](RecordingBackend&) { Gravlet::UseBackend(std::make_unique<RecordingBackend>()); },
         {false},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBackend& backend = useRecording();
        backend.SetRewardedAvailable(c.available);
        LogCapture log;
        std::vector<bool> results;
        Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_Revive");
        // Without an available video the request never becomes pending in the backend, and Gravlet
        // answers false by itself.
        EXPECT_EQ(backend.PendingRewardedVideos(), c.available ? 1u : 0u);
        if (!c.available) {
            EXPECT_EQ(results, std::vector<bool>{false}) << "none available completes at once";
        }
        // The last case replaces the backend here, which must complete the waiting video with
        // false. The old reference may be gone afterwards, so nothing below uses it.
        c.play(backend);
        step(3);
        EXPECT_EQ(results, c.expected);
        EXPECT_EQ(log.count(LogLevel::Warning, "completed a second time"), c.warnings);
    }
}

TEST_F(GravletFacade, CompletionFromAnotherThreadArrivesOnTheMainThread) {
    RecordingBackend& backend = useRecording();
    backend.SetRewardedAvailable(true);
    std::vector<std::thread::id> rewardedOn, interstitialOn;
    Gravlet::ShowRewardedVideo([&](bool) { rewardedOn.push_back(std::this_thread::get_id()); }, "RV_SkipLevel");
    Gravlet::ShowInterstitial([&] { interstitialOn.push_back(std::this_thread::get_id()); }, false, "FS_FailLevel");
    // Taken out on the main thread, so the worker below only has to call it.
    auto rewarded = backend.TakeRewardedCompletion();
    RecordingBackend::DeliverOnWorkerThread([&] {
        rewarded(true);
        backend.CompleteInterstitial();
    });
    // Neither handler may have run yet, although the worker has made both calls: they are held
    // until the next frame on the main thread.
    EXPECT_TRUE(rewardedOn.empty());
    EXPECT_TRUE(interstitialOn.empty());
    step();
    EXPECT_EQ(rewardedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(interstitialOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(GravletFacade, AvailabilitySubscribersGetTheStateAtOnceThenEveryChangeInOrder) {
    RecordingBackend& backend = useRecording();
    std::vector<std::string> heard;
    // Handlers are kept in named variables because unsubscribing needs the handler that was
    // subscribed; b also captures itself so that it can leave from within its own call.
    Gravlet::RewardedVideoLoadedHandler a = [&](bool v) { heard.push_back(std::string("a") + (v ? "1" : "0")); };
    Gravlet::RewardedVideoLoadedHandler b = [&](bool v) {
        heard.push_back(std::string("b") + (v ? "1" : "0"));
        if (v) Gravlet::UnSubscribeOnRewardedVideoLoaded(b);
    };
    Gravlet::SubscribeOnRewardedVideoLoaded(a, false);
    backend.SetRewardedAvailable(false);  // no change: nobody hears it
    backend.SetRewardedAvailable(true);
    Gravlet::SubscribeOnRewardedVideoLoaded(b, false);  // hears true at once and leaves
    Gravlet::SubscribeOnRewardedVideoLoaded(a, false);  // already subscribed: ignored
    backend.SetRewardedAvailable(false);
    Gravlet::UnSubscribeOnRewardedVideoLoaded(a);
    backend.SetRewardedAvailable(true);
    // Traced: a hears 0 on subscribing and 1 at the first change, b hears 1 on subscribing and
    // leaves, then a hears 0. The final change to true reaches nobody, as both have gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"a0", "a1", "b1", "a0"}));
}

// A handler that changes availability (showing the video it was told about) must not make later handlers
// hear the newer value before the older one.
TEST_F(GravletFacade, AChangeMadeInsideAHandlerReachesEveryoneAfterTheCurrentOne) {
    RecordingBackend& backend = useRecording();
    std::vector<std::string> heard;
    Gravlet::SubscribeOnRewardedVideoLoaded(
        [&](bool v) {
            heard.push_back(std::string("first") + (v ? "1" : "0"));
            // Makes a change while the previous one is still being handed out. The condition ends
            // the chain, since the false that follows triggers nothing more.
            if (v) backend.SetRewardedAvailable(false);
        },
        false);
    Gravlet::SubscribeOnRewardedVideoLoaded([&](bool v) { heard.push_back(std::string("second") + (v ? "1" : "0")); },
                                            false);
    // Drops the initial false that each handler heard on subscribing, so only the changes are
    // compared.
    heard.clear();
    backend.SetRewardedAvailable(true);
    // If the inner change were delivered at once, the order would be first1, first0, second0,
    // second1, leaving the second handler with an outdated true.
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "second1", "first0", "second0"}));
}

TEST_F(GravletFacade, CallsAreRecordedWithTheirParameterNames) {
    RecordingBackend& backend = useRecording();
    Gravlet::OnGameStarted("7");
    // Mixes a whole number, a text and a fraction to show that each keeps its type: 7 stays bare,
    // "3" stays quoted and 250.0 keeps its decimal.
    Gravlet::TrackCustomEvent("shop_payment", {{"level_number", 7}, {"game_count", "3"}, {"payment_cost", 250.0}});
    Gravlet::ShowInterstitial([] {}, false, "FS_EndGame");
    const auto started = backend.CallsOf("OnGameStarted");
    ASSERT_EQ(started.size(), 1u);
    // Arguments the caller left out are recorded as null rather than dropped.
    EXPECT_EQ(started[0].arguments.dump(),
              R"({"levelNumber":"7","eventProperties":null,"eventContextProperties":null})");
    const auto custom = backend.CallsOf("TrackCustomEvent");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(
        custom[0].arguments.dump(),
        R"({"eventName":"shop_payment","eventProperties":{"level_number":7,"game_count":"3","payment_cost":250.0},)"
        R"("type":"custom","analyticsProviders":null,"eventContextProperties":null})");
    EXPECT_EQ(backend.CallsOf("ShowInterstitial")[0].arguments.dump(),
              R"({"onComplete":"handler","ignoreConditions":false,"interstitialType":"FS_EndGame"})");
}

TEST_F(GravletFacade, CustomEventsCarryTheirPropertiesInOrder) {
    RecordingBackend& backend = useRecording();
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    // Fills the storage the events read from. Level "12" comes out as the number 12, two games as
    // the text "2", and the one watched video as rv_shown 1.
    storage.SetCurrentLevel("12");
    storage.IncrementGameCount();
    storage.IncrementGameCount();
    storage.IncrementRewardedVideoWatchedCount();
    GravletCustomEvents::ShopPayment(250.0, "Balls");
    GravletCustomEvents::ShopGiveReward("Coin", 100.0);
    GravletCustomEvents::ShowLeaderboard(41, 17);
    GravletCustomEvents::HideLeaderboard(41, 17);
    const auto events = backend.CallsOf("TrackCustomEvent");
    // Stops the test on a wrong count, because the loop below indexes events by the position in
    // expected.
    ASSERT_EQ(events.size(), 4u);
    // Holds only the part that differs between events; the loop adds the ending they share before
    // comparing.
    const std::vector<std::string> expected = {
        R"({"eventName":"shop_payment","eventProperties":{"level_number":12,"game_count":"2","payment_cost":250.0,"page":"Balls"},)",
        R"({"eventName":"shop_give_reward","eventProperties":{"level_number":12,"game_count":"2","rv_shown":1,"reward_type":"Coin","reward_quantity":100.0},)",
        R"({"eventName":"show_leaderboard","eventProperties":{"level_number":12,"game_count":"2","previous_rank":41,"new_rank":17},)",
        R"({"eventName":"hide_leaderboard","eventProperties":{"level_number":12,"game_count":"2","previous_rank":41,"new_rank":17},)",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(events[i].arguments.dump(),
                  expected[i] + R"("type":"custom","analyticsProviders":null,"eventContextProperties":null})");

    LogCapture log;
    GravletPlacements::AnnounceRewardedOffer("Revive or Skip");
    // One call does two things: it writes this exact log line and reports the button to the
    // backend under the same text.
    EXPECT_EQ(log.count(LogLevel::Info, "Reward Video------------------Revive or Skip"), 1);
    EXPECT_EQ(backend.CallsOf("OnRewardedVideoButtonShown").back().arguments.dump(),
              R"({"rewardedType":"Revive or Skip"})");
}
