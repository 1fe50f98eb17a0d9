/*
 * Checks the JSON token that a started generator hands to the sdk, driving it from outside through
 * analytics events. Each test starts a generator, which sends one token straight away, then raises
 * events with pointers to local structs and reads the result from sdk->Tokens() or lastToken().
 * Whatever the first token must hold therefore has to be set before startGenerator(). Time stands
 * at 2024-05-01T13:45:12.345Z until advance() moves it, which is why dates and durations can be
 * compared exactly. Stored settings outlive a generator, and nextRun() marks the step from one app
 * run to the next.
 */
#include "KivTestFixture.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivTokenHelper.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/AnalyticsUserIdHelper.h"

#include <fmt/format.h>

using Json = nlohmann::ordered_json;
using Pelkin::KIV::Internal::KivTokenGenerator;

namespace {

// Derives all three fields from one id, so expected text can be worked out by hand: "fs-1" gives
// network "network-fs-1" and creative "crea-fs-1".
AdEventInfo adEvent(const std::string& id) { return AdEventInfo{id, "network-" + id, "crea-" + id}; }

// Both prices are optional and independent: a test can pass nullopt for a missing price, or fill
// in the one for the other ad format to prove that it is ignored.
AdLoadedInfo loaded(const std::string& id, std::optional<double> fsCpm, std::optional<double> rvCpm) {
    AdLoadedInfo info;
    // Assigns just the base part of the struct, so a load carries the same id, network and
    // creative as the adEvent() made from that id. The prices are set separately below.
    static_cast<AdEventInfo&>(info) = adEvent(id);
    info.InterstitialCpm = fsCpm;
    info.RewardedVideoCpm = rvCpm;
    return info;
}

// The duration is in milliseconds, while the token reports whole seconds with the rest cut off:
// 30999 comes out as 30.
AdClosedInfo closed(const std::string& id, std::int64_t durationMs, std::optional<bool> reward) {
    AdClosedInfo info;
    static_cast<AdEventInfo&>(info) = adEvent(id);
    info.AdDuration = durationMs;
    info.AdReward = reward;
    return info;
}

// Compares key by key so a failure names the first key that differs, then the whole text (order, number forms).
void expectToken(const std::string& sent, const std::string& expected) {
    // ordered_json keeps keys in the order they were written. The plain json type would sort them,
    // and the walk below could no longer tell whether the token's order is right.
    const Json actual = Json::parse(sent);
    const Json wanted = Json::parse(expected);
    auto a = actual.items().begin();
    auto w = wanted.items().begin();
    for (; a != actual.items().end() && w != wanted.items().end(); ++a, ++w) {
        // An ASSERT here leaves this helper at the first differing key, since later pairs would no
        // longer line up and would only add noise. It does not end the calling test. Values use
        // EXPECT, so several wrong values show up in one run.
        ASSERT_EQ(a.key(), w.key());
        EXPECT_EQ(a.value(), w.value()) << "key " << a.key();
    }
    // The loop stops when either side runs out, so a leftover on one side is an extra or a missing
    // key. The message is built only on failure, when the iterator still points at a real entry,
    // so key() is not called on the end.
    EXPECT_TRUE(a == actual.items().end()) << "unexpected key " << a.key();
    EXPECT_TRUE(w == wanted.items().end()) << "missing key " << w.key();
    // Json equality treats 0 and 0.0 as the same number, so the checks above would accept "fs":0
    // where "fs":0.0 is wanted. Comparing the raw text catches that, along with any stray white
    // space.
    EXPECT_EQ(sent, expected);
}

}  // namespace

// Adds nothing to its base; it gives these tests their own suite name.
class KivToken : public KivTest {};

TEST_F(KivToken, FirstRunTokenHoldsEveryKeyInOrder) {
    // 86400000 ms is 24 hours, so the install date falls on 2024-04-30 at the same time of day as
    // the session start and the two cannot be mixed up. It must be recorded before the generator
    // starts, because the first token already contains it.
    AnalyticsStorageHelper::Instance().RecordAppLaunch(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(startMillis - 86400000)));
    auto generator = startGenerator();
    ASSERT_EQ(sdk->Tokens().size(), 1u);

    // Doubled braces are literal braces to fmt. The two single pairs are filled in order with the
    // session id and the user id, which are read at run time because they are not fixed values.
    // Load indexes start at 1, while the other ad counters start at 0.
    const std::string expected = fmt::format(
        R"({{"ludra_version":"0.1.0","gravlet_version":"3.4.1","plugin_version":"1.0.2","session_id":"{}",)"
        R"("install_date":"2024-04-30T13:45:12.345Z","session_start_date":"2024-05-01T13:45:12.345Z",)"
        R"("app_open_count_since_install":1,"session_count_since_install":1,"zub_user_id":"{}",)"
        R"("game_count_since_install":0,"game_count":0,"perf_metrics":{{"bad_frames":0,"terrible_frames":0}},)"
        R"("game_count_success":0,"play_time":0,"total_time":0,"attribution":{{}},"fs_load_index":1,)"
        R"("rv_load_index":1,"fs_count_since_install":0,"rv_count_since_install":0,)"
        R"("fs_click_count_since_install":0,"rv_click_count_since_install":0,"rev_gen":{{"fs":0.0,"rv":0.0}},)"
        R"("rev_gen_since_install":{{"fs":0.0,"rv":0.0}},"count_req":0,"has_last_click":{{"fs":0,"rv":0}},)"
        R"("last_x_session_desc":[],"prev_x_session_desc":[],"first_x_session_desc":[],"has_skip_prior_rv":0,)"
        R"("ads_consent_given":0,"idfa_authorization_status":"NotDetermined","is_premium":0}})",
        AnalyticsSessionManager::GetCurrentSession().id, AnalyticsUserIdHelper::GetUserId());
    expectToken(sdk->Tokens()[0], expected);
}

// Every key that a first run leaves out appears once its value exists, in its place in the order.
TEST_F(KivToken, OptionalKeysAppearInTheirPlaces) {
    backend->SetPremium(true);
    // The second product has no price, and its entry in the token shrinks to the type alone:
    // absent values are left out rather than written as null.
    UserPurchasedProducts::Set({{"coins_1", ProductType::Consumable, 0.99, "EUR"}, {"", ProductType::Unknown, {}, ""}});
    auto generator = startGenerator();
    AnalyticsManager::SetAttributionData({"mmp-7", {"net", "camp", "CPI", 1.5, "USD"}});
    engine::MainThread::drain();  // the purchase and premium step
    // A rewarded request brings in zub_impression_id and zub_rv_impression_id but not
    // zub_fs_impression_id, so the list below has no interstitial id.
    const AdEventInfo request = adEvent("rv-1");
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.raise(&request);

    const Json token = lastToken();
    std::vector<std::string> keys;
    for (const auto& item : token.items()) keys.push_back(item.key());
    // Comparing whole vectors fails on a missing, an extra or a misplaced key alike. install_date
    // is not listed because this test records no launch date, unlike the first-run test.
    const std::vector<std::string> order = {"ludra_version",
                                            "gravlet_version",
                                            "plugin_version",
                                            "session_id",
                                            "session_start_date",
                                            "app_open_count_since_install",
                                            "session_count_since_install",
                                            "zub_user_id",
                                            "mmp_id",
                                            "game_count_since_install",
                                            "game_count",
                                            "perf_metrics",
                                            "game_count_success",
                                            "play_time",
                                            "total_time",
                                            "attribution",
                                            "fs_load_index",
                                            "rv_load_index",
                                            "fs_count_since_install",
                                            "rv_count_since_install",
                                            "fs_click_count_since_install",
                                            "rv_click_count_since_install",
                                            "rev_gen",
                                            "rev_gen_since_install",
                                            "zub_impression_id",
                                            "zub_rv_impression_id",
                                            "count_req",
                                            "has_last_click",
                                            "last_x_session_desc",
                                            "prev_x_session_desc",
                                            "first_x_session_desc",
                                            "has_skip_prior_rv",
                                            "ads_consent_given",
                                            "idfa_authorization_status",
                                            "purchase_since_install",
                                            "is_premium"};
    EXPECT_EQ(keys, order);
    EXPECT_EQ(token["mmp_id"], "mmp-7");
    EXPECT_EQ(token["attribution"].dump(),
              R"({"network":"net","campaign":"camp","cost_type":"CPI","cost_amount":1.5,"cost_currency":"USD"})");
    EXPECT_EQ(token["purchase_since_install"].dump(),
              R"([{"id":"coins_1","type":"Consumable","price":0.99,"currency":"EUR"},{"type":"Unknown"}])");
    EXPECT_EQ(token["is_premium"], 1);
    EXPECT_EQ(token["zub_rv_impression_id"], "rv-1");
}

// Follows one interstitial through its two sending steps: the token count goes from 1 at the start
// to 2 on the request and 3 on the load.
TEST_F(KivToken, InterstitialRequestThenLoad) {
    auto generator = startGenerator();
    const AdEventInfo request = adEvent("fs-1");
    AnalyticsManager::OnInterstitialLoadRequestEvent.raise(&request);
    ASSERT_EQ(sdk->Tokens().size(), 2u);
    Json token = lastToken();
    EXPECT_EQ(token["count_req"], 1);
    EXPECT_EQ(token["zub_impression_id"], "fs-1");
    EXPECT_EQ(token["zub_fs_impression_id"], "fs-1");
    // Uses contains() because indexing this non-const object with a missing key would insert it as
    // null instead of reporting it absent.
    EXPECT_FALSE(token.contains("zub_rv_impression_id"));

    // Two and a half seconds take the load date from 12.345 to 14.845, while total_time shows 2
    // because fractions are dropped.
    advance(std::chrono::milliseconds(2500));
    // The rewarded price of 9.0 is a decoy: the entry for an interstitial must show 0.013.
    // Likewise fs_load_index moves to 2 while rv_load_index stays at 1.
    const AdLoadedInfo load = loaded("fs-1", 0.013, 9.0);
    AnalyticsManager::OnInterstitialLoadedEvent.raise(&load);
    ASSERT_EQ(sdk->Tokens().size(), 3u);
    token = lastToken();
    EXPECT_EQ(token["fs_load_index"], 2);
    EXPECT_EQ(token["rv_load_index"], 1);
    EXPECT_EQ(token["total_time"], 2);
    EXPECT_EQ(token["last_x_session_desc"].dump(),
              R"([{"placement":"fs","crea_id":"crea-fs-1","ad_network":"network-fs-1","cpm":0.013,)"
              R"("date":"2024-05-01T13:45:14.845Z","is_shown":0}])");
    // With a single ad loaded so far, the list of latest ads and the list of first ads hold the
    // same entry.
    EXPECT_EQ(token["first_x_session_desc"], token["last_x_session_desc"]);
}

// Shows, clicks, closes, impressions, reviews and play statistics reach the plugin only with the next request.
TEST_F(KivToken, OnlyRequestsAndLoadsSendTheToken) {
    auto generator = startGenerator();
    const AdEventInfo event = adEvent("x");
    const AdClosedInfo close = closed("x", 1000, true);
    const ImpressionInfo impression{0.5, AdFormat::Interstitial, "x", "n"};
    const AdReviewInfo review{"x", "r"};
    const PerformanceMetricsInfo metrics{3, 1};
    // 61999 ms is one millisecond short of 62 seconds, so a play_time of 61 proves that the value
    // is cut off, not rounded.
    const GameFinishedInfo game{true, 61999};
    const AttributionInfo attribution{"n", "c", "t", 1.0, "EUR"};
    AnalyticsManager::OnGameFinishedEvent.raise(&game);
    AnalyticsManager::OnImpressionTrackedEvent.raise(&impression);
    AnalyticsManager::OnInterstitialShownEvent.raise(&event);
    AnalyticsManager::OnInterstitialClickedEvent.raise(&event);
    AnalyticsManager::OnInterstitialDismissedEvent.raise(&close);
    AnalyticsManager::OnRewardedVideoShownEvent.raise(&event);
    AnalyticsManager::OnRewardedVideoClickedEvent.raise(&event);
    AnalyticsManager::OnRewardedVideoClosedEvent.raise(&close);
    AnalyticsManager::OnTrackPerformanceMetricsEvent.raise(&metrics);
    AnalyticsManager::OnAttributionChangedEvent.raise(&attribution);
    AnalyticsManager::OnInterstitialAdReviewEvent.raise(&review);
    AnalyticsManager::OnRewardedVideoAdReviewEvent.raise(&review);
    // Still just the token from the start, after twelve events. The values they changed are
    // checked further down, once a request and a load have sent tokens two and three.
    EXPECT_EQ(sdk->Tokens().size(), 1u);

    const AdEventInfo request = adEvent("next");
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.raise(&request);
    const AdLoadedInfo load = loaded("next", std::nullopt, 0.2);
    AnalyticsManager::OnRewardedVideoLoadedEvent.raise(&load);
    ASSERT_EQ(sdk->Tokens().size(), 3u);
    const Json token = lastToken();
    EXPECT_EQ(token["game_count_success"], 1);
    EXPECT_EQ(token["play_time"], 61);
    EXPECT_EQ(token["perf_metrics"].dump(), R"({"bad_frames":3,"terrible_frames":1})");
    EXPECT_EQ(token["fs_click_count_since_install"], 1);
    EXPECT_EQ(token["rv_click_count_since_install"], 1);
    // The impression was an interstitial one, so its 0.5 counts under fs and rv stays at 0.0.
    EXPECT_EQ(token["rev_gen"].dump(), R"({"fs":0.5,"rv":0.0})");
    EXPECT_EQ(token["has_last_click"].dump(), R"({"fs":1,"rv":1})");
    EXPECT_EQ(token["rv_load_index"], 2);
    EXPECT_EQ(token["attribution"].dump(),
              R"({"network":"n","campaign":"c","cost_type":"t","cost_amount":1.0,"cost_currency":"EUR"})");
}

// The stored lists, revenue, clicks and start date carry over to the next run; the run's queue starts empty.
TEST_F(KivToken, NextRunSeesThePreviousRun) {
    {
        // The inner braces end the first run's generator before nextRun(), so it is gone when the
        // second one starts and cannot react to the same events.
        auto generator = startGenerator();
        const ImpressionInfo impression{0.25, AdFormat::RewardedVideo, "rv-1", "n"};
        // The load carries no price at all, so the cpm of 0.25 expected in the next run can come
        // only from the impression with the same id.
        const AdLoadedInfo load = loaded("rv-1", std::nullopt, std::nullopt);
        const AdEventInfo click = adEvent("rv-1");
        const AdClosedInfo close = closed("rv-1", 30999, true);
        AnalyticsManager::OnRewardedVideoLoadedEvent.raise(&load);
        AnalyticsManager::OnImpressionTrackedEvent.raise(&impression);
        AnalyticsManager::OnRewardedVideoClickedEvent.raise(&click);
        AnalyticsManager::OnRewardedVideoClosedEvent.raise(&close);
    }
    nextRun();
    // One hour later the session starts at 14:45:12.345, which keeps it apart from the previous
    // session's 13:45:12.345.
    advance(std::chrono::hours(1));
    auto generator = startGenerator();
    const Json token = lastToken();
    EXPECT_EQ(token["prev_session_start_date"], "2024-05-01T13:45:12.345Z");
    EXPECT_EQ(token["session_start_date"], "2024-05-01T14:45:12.345Z");
    EXPECT_EQ(token["session_count_since_install"], 2);
    EXPECT_EQ(token["last_x_session_desc"], Json::array());
    // No shown event was raised in the first run, yet the entry has is_shown 1 after the
    // impression, click and close. The close with a reward gives is_skipped 0, and its 30999 ms
    // become 30.
    const std::string entry =
        R"([{"placement":"rv","crea_id":"crea-rv-1","ad_network":"network-rv-1","cpm":0.25,)"
        R"("date":"2024-05-01T13:45:12.345Z","duration":30,"is_shown":1,"is_clicked":1,"is_skipped":0}])";
    EXPECT_EQ(token["prev_x_session_desc"].dump(), entry);
    EXPECT_EQ(token["first_x_session_desc"].dump(), entry);
    // Session revenue starts again at zero, while the since-install figure keeps the 0.25 of the
    // run before.
    EXPECT_EQ(token["rev_gen"].dump(), R"({"fs":0.0,"rv":0.0})");
    EXPECT_EQ(token["rev_gen_since_install"].dump(), R"({"fs":0.0,"rv":0.25})");
    EXPECT_EQ(token["rv_click_count_since_install"], 1);
    EXPECT_EQ(token["has_skip_prior_rv"], 0);
}

// Both lists hold at most 20 ads but drop different ends: after 25 ads the latest list holds 6 to
// 25 and the first list 1 to 20.
TEST_F(KivToken, TwentyFiveRewardedVideosKeepTheLastAndTheFirstTwenty) {
    auto generator = startGenerator();
    // Zero padding gives all ids the same width, so a text search for one id cannot match part of
    // another.
    auto idOf = [](int i) { return fmt::format("rv-{:02}", i); };
    for (int i = 1; i <= 25; ++i) {
        const AdLoadedInfo load = loaded(idOf(i), std::nullopt, 0.01 * i);
        const AdClosedInfo close = closed(idOf(i), 5000, true);
        AnalyticsManager::OnRewardedVideoLoadedEvent.raise(&load);
        // Looks between the load and the close, so an entry added by the load would be seen before
        // the close could touch the list.
        if (i == 21) {
            // The 21st new ad is not added to the full first-ads list, and nothing is stored there for it.
            EXPECT_EQ(engine::Settings::getString("first_ad_sessions_key").find(idOf(21)), std::string::npos);
        }
        AnalyticsManager::OnRewardedVideoClosedEvent.raise(&close);
    }
    auto ids = [](const std::string& stored) {
        std::vector<std::string> list;
        for (const Json& entry : Json::parse(stored)) list.push_back(entry["Id"].get<std::string>());
        return list;
    };
    std::vector<std::string> last, first;
    for (int i = 6; i <= 25; ++i) last.push_back(idOf(i));
    for (int i = 1; i <= 20; ++i) first.push_back(idOf(i));
    // Reopens the settings before reading, so both lists have to survive that step.
    engine::Settings::reopen();
    EXPECT_EQ(ids(engine::Settings::getString("prev_ad_session_key")), last);
    EXPECT_EQ(ids(engine::Settings::getString("first_ad_sessions_key")), first);

    const AdEventInfo request = adEvent("rv-26");
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.raise(&request);
    const Json token = lastToken();
    // ASSERT rather than EXPECT, because the checks below index entries 0 and 19 and a shorter
    // list would put them out of range.
    ASSERT_EQ(token["last_x_session_desc"].size(), 20u);
    ASSERT_EQ(token["first_x_session_desc"].size(), 20u);
    // These entries carry no id, so the price identifies the ad: 0.01 times 6 is the oldest one
    // kept, and 0.01 times 20 is the last one admitted to the first-ads list. The pending rv-26
    // has not loaded, so it pushes nothing out, and the load index is 1 plus 25 loads.
    EXPECT_EQ(token["last_x_session_desc"][0]["cpm"], 0.06);
    EXPECT_EQ(token["first_x_session_desc"][19]["cpm"], 0.2);
    EXPECT_EQ(token["rv_load_index"], 26);
}
