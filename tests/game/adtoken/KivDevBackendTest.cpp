#include "KivTestFixture.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/adtoken/KivSdkRegistration.h"
#include "game/sdkfacade/DevBackendSettings.h"
#include "game/sdkfacade/DevelopmentBackend.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using Json = nlohmann::ordered_json;

class KivWithDevBackend : public KivTest {
protected:
    DevelopmentBackend& start(const std::string& settingsJson) {
        EXPECT_TRUE(engine::WriteTextFileAtomic(engine::DataFolder() + DevBackendSettings::FileName, settingsJson));
        auto owned = std::make_unique<DevelopmentBackend>();
        DevelopmentBackend& backend = *owned;
        Gravlet::UseBackend(std::move(owned));
        return backend;
    }
    static void stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) step();
    }
};

// The development SDK's mediation start-up sets the bridge up in order; its ads then feed the token from the
// SDK's worker thread, and a watched video shows up in the next token.
TEST_F(KivWithDevBackend, StartUpAndAdsReachTheToken) {
    Pelkin::KIV::RegisterKivWithSdk();
    DevelopmentBackend& backend =
        start(R"({"initSeconds": 0.2, "rewardedLoadSeconds": 0.5, "rewardedDurationSeconds": 1.0,
                  "interstitialLoadSeconds": 0.3, "adsConsent": false, "ccpaApplicable": true})");
    stepUntil([&] { return !sdk->Calls().empty(); });
    const std::vector<std::string> startUp = {"SetExtraParameter(ads_enforcement, false)",
                                              "SetHasUserConsent(false)",
                                              "SetDoNotSell(true)",
                                              "SetExtraParameters",
                                              "SetTestAdsEnabled(false)",
                                              "SetDebugModeEnabled(false)"};
    auto calls = sdk->Calls();
    ASSERT_GE(calls.size(), startUp.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + startUp.size()), startUp);

    stepUntil([] { return Gravlet::IsRewardedVideoAvailable(false); });
    ASSERT_TRUE(Gravlet::IsRewardedVideoAvailable(false));
    std::vector<bool> results;
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_CoinMultiplier");
    ASSERT_TRUE(backend.TapOverlay());
    stepUntil([&] { return !results.empty(); });
    step(10);
    backend.FlushEvents();
    ASSERT_EQ(results, std::vector<bool>{true});

    const Json token = lastToken();
    ASSERT_TRUE(token.is_object());
    EXPECT_EQ(token["ads_consent_given"], 0);
    EXPECT_EQ(token["rv_click_count_since_install"], 1);
    EXPECT_EQ(token["has_skip_prior_rv"], 0);
    EXPECT_GE(token["count_req"].get<int>(), 3);
    const Json& shown = token["last_x_session_desc"];
    const auto watched = std::find_if(shown.begin(), shown.end(), [](const Json& ad) { return ad["is_shown"] == 1; });
    ASSERT_NE(watched, shown.end()) << token.dump();
    EXPECT_EQ((*watched)["placement"], "rv");
    EXPECT_EQ((*watched)["is_clicked"], 1);
    EXPECT_EQ((*watched)["is_skipped"], 0);
}

#if GTEST_HAS_DEATH_TEST  // a child process: not in a browser or under Node
// The player quits while ad events are still on their way to the token: the SDK's event thread must be stopped
// and joined before the process tears down the stores its handlers write. The quit runs in a child process, as
// the app's does: any handler left running meets destroyed stores there, which ASan and TSan report.
TEST_F(KivWithDevBackend, QuittingWithAdEventsInFlightStopsTheEventThreadFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Pelkin::KIV::RegisterKivWithSdk();
            DevelopmentBackend& backend =
                start(R"({"initSeconds": 0.1, "rewardedLoadSeconds": 0.1, "rewardedDurationSeconds": 5})");
            stepUntil([] { return Gravlet::IsRewardedVideoAvailable(false); });
            // A handler still storing when the player quits.
            AnalyticsManager::OnRewardedVideoClosedEvent.subscribe([](const AdClosedInfo*) {
                for (int i = 0; i < 20; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    engine::Settings::setInt("quit_probe", i);
                }
            });
            Gravlet::ShowRewardedVideo([](bool) {}, "RV_Revive");
            backend.TapOverlay();
            backend.CloseOverlay();
            Gravlet::ShowBanner(nullptr);
            // As the app quits.
            Gravlet::Shutdown();
            engine::FrameLoop::shutdown();
            std::error_code ignored;
            std::filesystem::remove_all(folder->root, ignored);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif
