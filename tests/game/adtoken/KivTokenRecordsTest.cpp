/*
 * Tests the records behind the token below the level of the bridge: date text, single ad entries,
 * stored texts, and the ad and app info objects. Tests feed SDK info structs straight into those
 * objects, then compare their getters and, after reopening the settings, the stored text. The same
 * data has two forms: the stored one keeps unset fields as null, while the token one drops absent
 * or empty texts and writes flags as 0 or 1. Many checks compare dumped ordered JSON, so key order
 * counts. Purchases and the storing of attribution wait until the main thread is drained.
 */
#include "KivTestFixture.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivTokenAdsInfo.h"
#include "game/adtoken/KivTokenHelper.h"

#include <fmt/format.h>

using Json = nlohmann::ordered_json;
using namespace Pelkin::KIV::Internal;

class KivTokenRecords : public KivTest {
protected:
    // Makes a close in which only the id and the reward vary. A reward of nullopt means the SDK
    // gave none, which the skip flag treats like false.
    static AdClosedInfo closed(const std::string& id, std::optional<bool> reward) {
        AdClosedInfo info;
        info.ImpressionId = id;
        info.AdNetworkName = "net";
        info.Creative = "crea";
        info.AdDuration = 1999;
        info.AdReward = reward;
        return info;
    }
};

TEST(KivTokenHelperDates, UtcWithMillisecondsAndColons) {
    struct Case {
        std::int64_t millis;
        const char* text;
    };
    // The two dates in 2000 lie 8 ms apart across midnight into a leap day, and the second needs
    // its 7 padded to 007. The -1 must round down to the previous second; rounding toward zero
    // would leave second 0 with a negative millisecond part.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1714571112345, "2024-05-01T13:45:12.345Z"},
        {951782399999, "2000-02-28T23:59:59.999Z"},
        {951782400007, "2000-02-29T00:00:00.007Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KivTokenHelper::FormatDate(KivClock::TimePoint(std::chrono::milliseconds(c.millis))), c.text);
}

TEST(KivAdDataForms, TokenFormStoredFormAndMerge) {
    KivAdData load;
    load.Id = "a";
    load.Placement = "rv";
    load.AdNetwork = "";  // the SDK had none: not in the token
    load.Cpm = 0.5;
    load.Date = "2024-05-01T13:45:12.345Z";
    // The token form leaves out the id, the empty network and the unset fields, but writes
    // is_shown even when it is false.
    EXPECT_EQ(load.ToDictionary().dump(),
              R"({"placement":"rv","cpm":0.5,"date":"2024-05-01T13:45:12.345Z","is_shown":0})");
    // The stored form keeps the empty network apart from null, so an entry read back merges just
    // as the one in memory would.
    EXPECT_EQ(
        load.ToJson().dump(),
        R"({"Id":"a","Placement":"rv","AdNetwork":"","Cpm":0.5,"CreativeId":null,"ReviewCreativeId":null,)"
        R"("IsShown":false,"IsClicked":null,"Duration":null,"IsSkipped":null,"Date":"2024-05-01T13:45:12.345Z"})");

    KivAdData close;
    close.Id = "other";
    close.Placement = "fs";
    close.AdNetwork = "net";
    close.CreativeId = "crea";
    close.ReviewCreativeId = "review";
    close.Cpm = 0.02;
    close.IsShown = true;
    close.IsClicked = true;
    close.Duration = 7;
    close.IsSkipped = false;
    close.Date = "2024-05-01T13:46:00.000Z";
    KivAdData merged = load;
    merged.Update(&close);
    // An absent close is accepted and changes nothing.
    merged.Update(nullptr);
    // Id and placement stay; the load-time price and the empty-but-present network stay; the rest fills in;
    // date and shown flag follow the close.
    EXPECT_EQ(merged.ToJson().dump(),
              R"({"Id":"a","Placement":"rv","AdNetwork":"","Cpm":0.5,"CreativeId":"crea","ReviewCreativeId":"review",)"
              R"("IsShown":true,"IsClicked":true,"Duration":7,"IsSkipped":false,"Date":"2024-05-01T13:46:00.000Z"})");
    EXPECT_EQ(merged.ToDictionary().dump(),
              R"({"placement":"rv","crea_id":"crea","review_crea_id":"review","cpm":0.5,)"
              R"("date":"2024-05-01T13:46:00.000Z","duration":7,"is_shown":1,"is_clicked":1,"is_skipped":0})");
    // Compared through ToJson, so each stored field takes part in the round trip.
    EXPECT_EQ(KivAdData::FromJson(merged.ToJson()).ToJson(), merged.ToJson());
}

TEST_F(KivTokenRecords, DamagedStoredTextsGiveEmptyValuesAndAnErrorLine) {
    struct Case {
        const char* key;
        const char* text;
        const char* error;
    };
    // Three kinds of damage: text that does not parse, valid JSON of the wrong shape (an array for
    // the revenue, an object for the list), and a value of the wrong type inside the right shape.
    // All must end in empty values, not in an exception.
    const Case cases[] = {
        {"total_ads_revenue_key", "{not json", "KivTokenHelper GetAdsRevenue error: "},
        {"total_ads_revenue_key", "[0.5, 1]", "KivTokenHelper GetAdsRevenue error: "},
        {"total_ads_revenue_key", R"({"FsAmount":"lots"})", "KivTokenHelper GetAdsRevenue error: "},
        {"first_ad_sessions_key", "[{\"Id\":", "KivTokenHelper GetAdsSession error: "},
        {"first_ad_sessions_key", R"([{"Id":"a","Cpm":"x"}])", "KivTokenHelper GetAdsSession error: "},
        {"prev_ad_session_key", R"({"Id":"a"})", "KivTokenHelper GetAdsSession error: "},
        {"attribution_data_key", "nope", "KivTokenHelper GetAttributionData error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // With everything else gone, only the key of this row can cause an error, which the exact
        // total below relies on.
        engine::Settings::deleteAll();
        engine::Settings::setString(c.key, c.text);
        // Has to be in place before the generator is made and started, because the stored texts
        // are read in that step.
        engine::LogCapture log;
        // Drops the subscriptions of the previous row's generator.
        AnalyticsManager::Reset();
        sdk->Clear();
        auto generator = startGenerator();
        EXPECT_EQ(log.count(engine::LogLevel::Error, c.error), 1);
        // A total of one also shows that the absent keys load without an error line.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        // Damaged data does not hold up the start: a token still goes out, with zeros and empty
        // lists.
        const Json token = lastToken();
        EXPECT_EQ(token["rev_gen_since_install"].dump(), R"({"fs":0.0,"rv":0.0})");
        EXPECT_EQ(token["first_x_session_desc"], Json::array());
        EXPECT_EQ(token["prev_x_session_desc"], Json::array());
        EXPECT_EQ(token["attribution"], Json::object());
    }

    // The next save overwrites the damaged revenue.
    engine::Settings::setString("total_ads_revenue_key", "{not json");
    AnalyticsManager::Reset();
    engine::LogCapture log;
    KivTokenAdsInfo ads;
    const ImpressionInfo impression{0.02, AdFormat::Interstitial, "a", "n"};
    const AdClosedInfo close = closed("a", std::nullopt);
    ads.UpdateAdImpressionInfo(&impression);
    // The unreadable total counts as zero, so this close stores 0 + 0.02 for the interstitial side
    // and 0.0 for the other.
    ads.UpdateAdCloseInfo("fs", &close);
    engine::Settings::reopen();
    EXPECT_EQ(engine::Settings::getString("total_ads_revenue_key"), R"({"FsAmount":0.02,"RvAmount":0.0})");
}

// A stored whole number outside the range of int (a real one could not even be converted) is left out with a
// warning; the rest of the entry and of the list stays.
TEST_F(KivTokenRecords, StoredDurationOutsideTheWholeNumberRangeIsLeftOut) {
    // The number is kept as raw JSON text, so whole and floating forms can both be tried.
    // 2147483647 and -2147483648 are the last values that fit; -2147483649 is one too low, and
    // 4294967296 is 2^32, which a plain narrowing would turn into 0. Fractions are cut, not
    // rounded: 12.9 gives 12.
    const struct {
        const char* stored;
        std::optional<int> duration;
    } cases[] = {
        {"1e20", std::nullopt},
        {"-1e20", std::nullopt},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"3e9", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648},
        {"7", 7},
        {"7.0", 7},
        {"12.9", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Doubled braces are fmt's way to write a literal one. The second entry is there to show
        // that a bad neighbour does not cost it its place.
        engine::Settings::setString(
            "first_ad_sessions_key",
            fmt::format(R"([{{"Id":"a","Placement":"rv","Duration":{}}},{{"Id":"b","Placement":"fs","Duration":3}}])",
                        c.stored));
        engine::LogCapture log;
        const auto ads = KivTokenHelper::GetAdsSession("first_ad_sessions_key");
        ASSERT_EQ(ads.size(), 2u);
        EXPECT_EQ(ads[0].Duration, c.duration);
        EXPECT_EQ(ads[0].Placement, "rv");
        EXPECT_EQ(ads[1].Duration, 3);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        // One warning naming the field when the value is dropped, none when it fits.
        EXPECT_EQ(log.count(engine::LogLevel::Warning, "Duration"), c.duration ? 0 : 1);
    }
}

TEST_F(KivTokenRecords, RevenueFollowsImpressionsOfItsPlacementOnly) {
    // Non-zero starting totals keep the since-install amounts apart from the session amounts,
    // which begin at zero.
    engine::Settings::setString("total_ads_revenue_key", R"({"FsAmount":1.0,"RvAmount":2.0})");
    KivTokenAdsInfo ads;
    struct Step {
        std::optional<double> revenue;
        std::optional<AdFormat> format;
        const char* closePlacement;
        const char* session;
        const char* total;
    };
    // Banner and Mrec impressions leave both amounts alone. The last two rows lack a revenue or a
    // format, so their impressions are passed over and the close books the earlier 0.5 again: the
    // session goes 0.5, 1.0, 1.5 and the total 2.5, 3.0, 3.5.
    const Step steps[] = {
        {0.02, AdFormat::Banner, "fs", R"({"fs":0.0,"rv":0.0})", R"({"fs":1.0,"rv":2.0})"},
        {0.02, AdFormat::Interstitial, "fs", R"({"fs":0.02,"rv":0.0})", R"({"fs":1.02,"rv":2.0})"},
        {0.5, AdFormat::Mrec, "rv", R"({"fs":0.02,"rv":0.0})", R"({"fs":1.02,"rv":2.0})"},
        {0.5, AdFormat::RewardedVideo, "rv", R"({"fs":0.02,"rv":0.5})", R"({"fs":1.02,"rv":2.5})"},
        {std::nullopt, AdFormat::RewardedVideo, "rv", R"({"fs":0.02,"rv":1.0})", R"({"fs":1.02,"rv":3.0})"},
        {0.7, std::nullopt, "rv", R"({"fs":0.02,"rv":1.5})", R"({"fs":1.02,"rv":3.5})"},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n);
        const ImpressionInfo impression{step.revenue, step.format, "id", "net"};
        // A new id for each close keeps the closes from merging into one entry.
        const AdClosedInfo close = closed("ad-" + std::to_string(n++), true);
        // The impression must come first: it only leaves the amount ready, and the close adds it.
        ads.UpdateAdImpressionInfo(&impression);
        ads.UpdateAdCloseInfo(step.closePlacement, &close);
        EXPECT_EQ(ads.AdsSessionRevenue().dump(), step.session);
        EXPECT_EQ(ads.AdsRevenueSinceInstall().dump(), step.total);
    }
    engine::Settings::reopen();
    EXPECT_EQ(engine::Settings::getString("total_ads_revenue_key"), R"({"FsAmount":1.02,"RvAmount":3.5})");
}

TEST_F(KivTokenRecords, SkippedFlagFollowsTheReward) {
    KivTokenAdsInfo ads;
    const AdEventInfo shown{"x", "n", "c"};
    struct Case {
        const char* placement;
        std::optional<bool> reward;
        int skipped;
    };
    // A close of either placement sets the flag, and only a reward of true gives 0. The last row
    // also shows that a rewarded close clears a flag left at 1 by the row before.
    const Case cases[] = {
        {"rv", true, 0}, {"fs", std::nullopt, 1}, {"rv", std::nullopt, 1}, {"rv", false, 1}, {"fs", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) +
                     (c.reward ? (*c.reward ? " rewarded" : " not rewarded") : " no reward"));
        const AdClosedInfo close = closed("y", c.reward);
        ads.UpdateAdCloseInfo(c.placement, &close);
        EXPECT_EQ(ads.HaSkippedRv(), c.skipped);
    }
    // A new rewarded video on screen clears the flag; an interstitial does not.
    ads.UpdateAdShownInfo("fs", &shown);
    EXPECT_EQ(ads.HaSkippedRv(), 0);
    const AdClosedInfo skipped = closed("z", false);
    // Raises the flag to 1, so that the next two shows can tell leaving it alone from clearing it.
    ads.UpdateAdCloseInfo("rv", &skipped);
    ads.UpdateAdShownInfo("fs", &shown);
    EXPECT_EQ(ads.HaSkippedRv(), 1);
    ads.UpdateAdShownInfo("rv", &shown);
    EXPECT_EQ(ads.HaSkippedRv(), 0);
    // Closes of the same ad merge into one entry, which keeps its first skip flag.
    const Json last = ads.ActiveSessionAds();
    // Five closes of "y" and one of "z" make two entries. "y" keeps the 0 of its first, rewarded
    // close although three later ones were skipped.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0]["is_skipped"], 0);
    EXPECT_EQ(last[1]["is_skipped"], 1);
}

TEST_F(KivTokenRecords, ReviewIdAndClickBelongToTheAdNowShown) {
    KivTokenAdsInfo ads;
    const AdEventInfo event{"a", "n", "c"};
    const AdReviewInfo review{"a", "review-a"};
    ads.UpdateAdShownInfo("fs", &event);
    ads.UpdateAdReviewInfo("fs", &review);
    ads.UpdateAdClickInfo("fs", &event);
    // The second click raises the install counter to 2, while the entry's own flag stays at 1.
    ads.UpdateAdClickInfo("fs", &event);
    const AdClosedInfo first = closed("a", std::nullopt);
    ads.UpdateAdCloseInfo("fs", &first);
    // Showing is what drops the remembered review id and click. The event still names "a", so the
    // reset does not depend on a changed id.
    ads.UpdateAdShownInfo("fs", &event);  // the next interstitial
    const AdClosedInfo second = closed("b", std::nullopt);
    ads.UpdateAdCloseInfo("fs", &second);

    const Json last = ads.ActiveSessionAds();
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0]["review_crea_id"], "review-a");
    EXPECT_EQ(last[0]["is_clicked"], 1);
    // An unknown review id is left out of the token, whereas a missing click is written as 0.
    EXPECT_FALSE(last[1].contains("review_crea_id"));
    EXPECT_EQ(last[1]["is_clicked"], 0);
    EXPECT_EQ(ads.InterstitialClickCountSinceInstall(), 2);
    engine::Settings::reopen();
    EXPECT_EQ(engine::Settings::getInt("fs_click_count_key"), 2);
    // A counter is stored only once its own placement is clicked.
    EXPECT_FALSE(engine::Settings::hasKey("rv_click_count_key"));
}

TEST_F(KivTokenRecords, PurchasesArriveThroughTheMainThread) {
    // Three more than the 20 that are kept, so the list must end at p19 and drop p20 to p22.
    std::vector<PurchasedProduct> products;
    for (int i = 0; i < 23; ++i)
        products.push_back({fmt::format("p{}", i), ProductType::NonConsumable, 1.0 * i, "USD"});
    UserPurchasedProducts::Set(products);
    backend->SetPremium(true);
    KivTokenAdsInfo ads;
    // Until the posted step has run, the purchases are a null pointer, not an empty list, and the
    // user counts as not premium although the backend already says otherwise.
    EXPECT_EQ(ads.UserPurchases(), nullptr);
    EXPECT_EQ(ads.IsPremiumUser(), 0);
    engine::MainThread::drain();
    ASSERT_NE(ads.UserPurchases(), nullptr);
    // Guards the read of element 19 below.
    ASSERT_EQ(ads.UserPurchases()->size(), 20u);
    EXPECT_EQ((*ads.UserPurchases())[19].dump(),
              R"({"id":"p19","type":"NonConsumable","price":19.0,"currency":"USD"})");
    EXPECT_EQ(ads.IsPremiumUser(), 1);
}

TEST_F(KivTokenRecords, AttributionIsStoredOnTheMainThread) {
    KivTokenAppInfo app;
    // The empty campaign and the missing amount end up alike: both are absent from the token form
    // and null in the stored one.
    const AttributionInfo info{"net", "", "CPI", std::nullopt, "EUR"};
    app.UpdateAttributionInfo(&info);
    // The new data is in memory at once, so a token built before the drain already has it; only
    // the write to the settings is posted.
    EXPECT_EQ(app.AttributionData().dump(), R"({"network":"net","cost_type":"CPI","cost_currency":"EUR"})");
    EXPECT_FALSE(engine::Settings::hasKey("attribution_data_key"));
    engine::MainThread::drain();
    EXPECT_EQ(engine::Settings::getString("attribution_data_key"),
              R"({"Network":"net","Campaign":null,"CostType":"CPI","CostAmount":null,"CostCurrency":"EUR"})");
    // A second object stands for the next run: it loads the stored text when constructed and must
    // give the same token form.
    KivTokenAppInfo nextRun;
    EXPECT_EQ(nextRun.AttributionData(), app.AttributionData());
}
