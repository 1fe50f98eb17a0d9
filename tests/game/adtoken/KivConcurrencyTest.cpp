/*
 * Races two threads, each playing whole ad life cycles for one placement, against the test thread,
 * which drains posted work and builds tokens until both are done. All three share one generator,
 * the recording sdk and the settings. While they run, only what must hold at any moment is
 * checked; exact totals wait until the threads are joined. The revenue texts are literals worked
 * out from adsPerThread, so changing that constant means changing them too.
 */
#include "KivTestFixture.h"
#include "engine/storage/Settings.h"

#include <thread>

using Json = nlohmann::ordered_json;

class KivConcurrency : public KivTest {};

// The mediation delivers ad events on its own threads while the main thread builds tokens and runs the posted
// purchase steps. Under tsan this shows any unguarded access; in every build it checks that the lists stay
// within capacity, stored lists stay readable and no count or revenue is lost.
TEST_F(KivConcurrency, AdEventsFromTwoThreadsWhileTokensAreBuilt) {
    auto generator = startGenerator();
    constexpr int adsPerThread = 60;
    // Starts at 2 instead of being raised by the threads themselves; otherwise the loop below
    // could see 0 before either had begun.
    std::atomic<int> running{2};

    auto deliver = [&](bool interstitial) {
        const std::string prefix = interstitial ? "fs-" : "rv-";
        for (int i = 0; i < adsPerThread; ++i) {
            // The prefix keeps the ids of the two threads distinct, as closes with the same id
            // merge into one entry.
            const std::string id = prefix + std::to_string(i);
            AdLoadedInfo load;
            load.ImpressionId = id;
            load.AdNetworkName = "net";
            load.Creative = "crea";
            load.InterstitialCpm = 0.5;
            load.RewardedVideoCpm = 0.5;
            AdClosedInfo close;
            // Copies just the shared base part, so the close names the same ad, network and
            // creative as its load.
            static_cast<AdEventInfo&>(close) = load;
            // Milliseconds; the stored entries are expected to hold 12 whole seconds.
            close.AdDuration = 12000;
            close.AdReward = !interstitial;
            const AdEventInfo& event = load;
            // 0.25 is exact in binary, so sixty additions give exactly 15.0 in whatever order the
            // threads interleave.
            const ImpressionInfo impression{0.25, interstitial ? AdFormat::Interstitial : AdFormat::RewardedVideo, id,
                                            "net"};
            const AdReviewInfo review{id, "review"};
            if (interstitial) {
                AnalyticsManager::OnInterstitialLoadRequestEvent.raise(&event);
                AnalyticsManager::OnInterstitialLoadedEvent.raise(&load);
                AnalyticsManager::OnInterstitialShownEvent.raise(&event);
                // The impression comes before the close, because the close is what books the
                // revenue.
                AnalyticsManager::OnImpressionTrackedEvent.raise(&impression);
                AnalyticsManager::OnInterstitialAdReviewEvent.raise(&review);
                AnalyticsManager::OnInterstitialClickedEvent.raise(&event);
                AnalyticsManager::OnInterstitialDismissedEvent.raise(&close);
            } else {
                AnalyticsManager::OnRewardedVideoLoadRequestEvent.raise(&event);
                AnalyticsManager::OnRewardedVideoLoadedEvent.raise(&load);
                AnalyticsManager::OnRewardedVideoShownEvent.raise(&event);
                AnalyticsManager::OnImpressionTrackedEvent.raise(&impression);
                AnalyticsManager::OnRewardedVideoAdReviewEvent.raise(&review);
                AnalyticsManager::OnRewardedVideoClickedEvent.raise(&event);
                AnalyticsManager::OnRewardedVideoClosedEvent.raise(&close);
            }
        }
        // Comes after the last event, so the main loop keeps building for as long as this thread
        // delivers.
        --running;
    };
    std::thread fs(deliver, true);
    std::thread rv(deliver, false);

    int built = 0;
    // The check comes last, so at least one token is built even if both threads finish first.
    do {
        engine::MainThread::drain();
        const Json token = generator->BuildToken();
        for (const char* list : {"last_x_session_desc", "first_x_session_desc", "prev_x_session_desc"})
            ASSERT_LE(token[list].size(), 20u) << list;
        // dump throws on invalid UTF-8 and parse on broken text, so garbled strings surface here.
        ASSERT_EQ(Json::parse(token.dump()), token);
        ++built;
    } while (running.load() > 0);
    fs.join();
    rv.join();
    // Runs what the last events may have posted after the loop's final drain.
    engine::MainThread::drain();
    EXPECT_GT(built, 0);

    const Json token = generator->BuildToken();
    // Both placements share this counter: 2 * 60 = 120. The load indexes below are separate and
    // start at 1, so each ends at 61.
    EXPECT_EQ(token["count_req"], 2 * adsPerThread);
    EXPECT_EQ(token["fs_load_index"], adsPerThread + 1);
    EXPECT_EQ(token["rv_load_index"], adsPerThread + 1);
    EXPECT_EQ(token["fs_click_count_since_install"], adsPerThread);
    EXPECT_EQ(token["rv_click_count_since_install"], adsPerThread);
    EXPECT_EQ(token["rev_gen"].dump(), R"({"fs":15.0,"rv":15.0})");
    EXPECT_EQ(token["rev_gen_since_install"].dump(), R"({"fs":15.0,"rv":15.0})");
    // 120 ads were delivered, and each list is cut at 20.
    EXPECT_EQ(token["last_x_session_desc"].size(), 20u);
    EXPECT_EQ(token["first_x_session_desc"].size(), 20u);
    // Each ad sends a token on request and on load, so 1 + 4 * 60 = 241. The tokens built in the
    // loop are not sent and do not count.
    EXPECT_EQ(sdk->Tokens().size(), 1u + 4u * adsPerThread);

    // What was stored is whole: both lists parse, hold 20 completed entries, and agree with the token.
    engine::Settings::reopen();
    for (const char* key : {"prev_ad_session_key", "first_ad_sessions_key"}) {
        SCOPED_TRACE(key);
        const Json stored = Json::parse(engine::Settings::getString(key));
        ASSERT_EQ(stored.size(), 20u);
        for (const Json& entry : stored) {
            EXPECT_EQ(entry["IsShown"], true);
            EXPECT_EQ(entry["Duration"], 12);
        }
    }
    EXPECT_EQ(engine::Settings::getString("total_ads_revenue_key"), R"({"FsAmount":15.0,"RvAmount":15.0})");
    EXPECT_EQ(engine::Settings::getInt("fs_click_count_key"), adsPerThread);
    EXPECT_EQ(engine::Settings::getInt("rv_click_count_key"), adsPerThread);
}
