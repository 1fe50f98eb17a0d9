// The multiplier bar: cell order, the cell under the cursor, the sweep's bonus and ticks, and the
// rewarded-video outcomes.

#include "RewardScreenTest.h"

#include "engine/core/Log.h"
#include "game/screens/GamifiedRvMultiplier.h"
#include "game/screens/RewardWidgets.h"
#include "game/sdkfacade/GravletPlacements.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class GamifiedRvMultiplierTest : public RewardScreenTest {
protected:
    // Each call adds another bar to the fixture's screen, so a test that builds in a loop works
    // with the reference it just got.
    GamifiedRvMultiplier& build(std::vector<BarItemInfo> cells = RewardWidgets::DefaultMultiplierCells()) {
        return RewardWidgets::BuildMultiplierBar(*screen, {0.f, -1200.f}, std::move(cells));
    }
    static std::vector<int> multipliers(const GamifiedRvMultiplier& bar) {
        std::vector<int> out;
        for (const auto& item : bar.m_BarItems) out.push_back(item->BarItemInfo.m_Multiplier);
        return out;
    }
    static float cursorX(const GamifiedRvMultiplier& bar) { return bar.m_Cursor->anchoredPosition().x; }
    static constexpr float kFrame = 1.f / 60.f;
};

// Three authored cells become five: sorted upwards, then mirrored around the highest, which stands
// once in the middle. So 5, 2, 3 gives 2, 3, 5, 3, 2.
TEST_F(GamifiedRvMultiplierTest, CellsRiseToTheHighestAndBackInAnyAuthoredOrder) {
    const std::vector<std::vector<int>> orders = {{5, 2, 3}, {2, 3, 5}, {3, 5, 2}};
    for (const auto& order : orders) {
        std::vector<BarItemInfo> cells;
        // Both colours come from the factor but sit in different channels, so the checks on the
        // top cell show that each colour stayed with its factor: x5 has red 0.5 in the image and
        // blue 0.5 in the shadow.
        for (int m : order)
            cells.push_back({m, glm::vec4(m / 10.f, 0.f, 0.f, 1.f), glm::vec4(0.f, 0.f, m / 10.f, 1.f)});
        GamifiedRvMultiplier& bar = build(cells);
        EXPECT_EQ(multipliers(bar), (std::vector<int>{2, 3, 5, 3, 2})) << order[0];
        EXPECT_EQ(bar.m_BarSubSections, 5);
        EXPECT_FLOAT_EQ(bar.m_WidthBar, bar.m_BarItemContainer->rect().width);
        const MultiplierBarItem& top = *bar.m_BarItems[2];
        EXPECT_EQ(top.m_Text->text(), "x5");
        EXPECT_FLOAT_EQ(top.m_Image->color.r, 0.5f);
        EXPECT_FLOAT_EQ(top.m_Shadow->shadowColor.b, 0.5f);
    }
}

TEST_F(GamifiedRvMultiplierTest, FewerThanTwoCellsLeaveAnEmptyBarThatReportsNothing) {
    LogCapture log;
    GamifiedRvMultiplier& bar = build({{3, glm::vec4(1.f), glm::vec4(1.f)}});
    RecordingBackend& sdk = useRecording();
    // A video is on offer, so the absence of a ShowRewardedVideo call below is due to the empty
    // bar and not to a lack of videos.
    sdk.SetRewardedAvailable(true);
    int reports = 0;
    bar.OnRvWatched.subscribe([&](bool, int) { ++reports; });
    EXPECT_TRUE(bar.m_BarItems.empty());
    bar.Show();
    step(30, kFrame);
    bar.OnRvButtonPressed();
    EXPECT_TRUE(sdk.CallsOf("ShowRewardedVideo").empty());
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(haptics().empty());
    EXPECT_EQ(bar.m_RvText->text(), "0");
}

TEST_F(GamifiedRvMultiplierTest, CellUnderTheCursorSharesTheWidthEqually) {
    GamifiedRvMultiplier& bar = build();
    const float w = bar.m_WidthBar;
    // The cursor's x runs from -w/2 to w/2 around the middle. With w = 500 a cell is 100 wide:
    // -250 and -150.5 fall in cell 0, -150 starts cell 1, 0 is in cell 2, and 249.5 and 250 are
    // both in cell 4.
    const std::vector<std::pair<float, int>> cases = {
        {-w / 2, 0}, {-w / 2 + w / 5 - 0.5f, 0}, {-w / 2 + w / 5, 1},
        {0.f, 2},    {w / 2 - 0.5f, 4},          {w / 2, 4},  // the right end itself is the last cell, not one past it
    };
    for (const auto& [x, cell] : cases) {
        bar.m_Cursor->setAnchoredPosition({x, 0.f});
        // CurrentMultiplier gives the index of the cell, not its factor.
        EXPECT_EQ(bar.CurrentMultiplier(), cell) << x;
    }
}

TEST_F(GamifiedRvMultiplierTest, SweepShowsEachNewBonusOnceWithOneTick) {
    // The two scores are added before they are multiplied: 25 + 120 = 145, so the cells offer 290
    // for x2, 435 for x3 and 725 for x5.
    ScoreManager::InLevelGain = 25;
    ScoreManager::CoinScore = 120;
    GamifiedRvMultiplier& bar = build();
    const float y = bar.m_Cursor->anchoredPosition().y;
    bar.Show();
    EXPECT_FLOAT_EQ(cursorX(bar), -bar.m_WidthBar / 2);
    std::vector<std::string> shown;
    float minX = 0.f, maxX = 0.f;
    for (int frame = 0; frame < 120; ++frame) {  // one sweep there and back
        step(1, kFrame);
        // A text is stored only when it differs from the last one stored, so the list holds the
        // changes in order and not one entry a frame.
        if (shown.empty() || shown.back() != bar.m_RvText->text()) shown.push_back(bar.m_RvText->text());
        minX = std::min(minX, cursorX(bar));
        maxX = std::max(maxX, cursorX(bar));
        EXPECT_FLOAT_EQ(bar.m_Cursor->anchoredPosition().y, y);
    }
    // Both end cells are x2: turning at the right end changes nothing, so no number and no tick.
    const std::vector<std::string> expected = {"290", "435", "725", "435", "290", "435", "725", "435", "290"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(count(HapticPattern::LightImpact), static_cast<int>(expected.size()));
    EXPECT_NEAR(maxX, bar.m_WidthBar / 2, 1e-3);
    EXPECT_NEAR(minX, -bar.m_WidthBar / 2, 1e-3);
    EXPECT_EQ(bar._RVTextValue, 290);

    // A later showing keeps the last value, so the first cell's bonus is not ticked again.
    haptics().clear();
    bar.Show();
    step(1, kFrame);
    EXPECT_TRUE(haptics().empty());
}

TEST_F(GamifiedRvMultiplierTest, VideoOutcomes) {
    struct Case {
        const char* name;
        bool available;
        bool watched;
    };
    const std::vector<Case> cases = {{"no video", false, false}, {"watched", true, true}, {"not watched", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreManager::InLevelGain = 25;
        ScoreManager::CoinScore = 120;
        // Each pass takes its own recording. The third case can expect a single ShowRewardedVideo
        // call because the one from the second case is not counted with it.
        RecordingBackend& sdk = useRecording();
        sdk.SetRewardedAvailable(c.available);
        GamifiedRvMultiplier& bar = build();
        std::vector<std::pair<bool, int>> reports;
        bar.OnRvWatched.subscribe([&](bool done, int bonus) { reports.emplace_back(done, bonus); });
        bar.Show();
        // One way across takes about 60 frames, so even motion would be at 30% of the width after
        // 18, still in cell 1 (20% to 40%). The easing has already brought the cursor to cell 2.
        step(18, kFrame);  // the cursor is over the x5 cell (the move eases out)
        ASSERT_EQ(bar.CurrentMultiplier(), 2);
        bar.m_RvButton->press();
        const float pressedAt = cursorX(bar);
        if (!c.available) {
            EXPECT_TRUE(sdk.CallsOf("ShowRewardedVideo").empty());
            step(5, kFrame);
            EXPECT_NE(cursorX(bar), pressedAt) << "still sweeping";
            EXPECT_TRUE(reports.empty());
            continue;
        }
        const auto shown = sdk.CallsOf("ShowRewardedVideo");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].arguments["rewardedType"], GravletPlacements::RV_CoinMultiplier);
        step(10, kFrame);
        EXPECT_FLOAT_EQ(cursorX(bar), pressedAt) << "paused during the video";
        // The video stays open until this call ends it, which leaves time for the pause check
        // above. The report arrives within the call, with no frame in between.
        ASSERT_TRUE(sdk.CompleteRewardedVideo(c.watched));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, c.watched);
        if (c.watched) {
            EXPECT_EQ(reports[0].second, 725);
            EXPECT_FALSE(bar.m_RvButton->gameObject().activeSelf());
            step(10, kFrame);
            EXPECT_FLOAT_EQ(cursorX(bar), pressedAt) << "stays where it stopped";
        } else {
            // After an unwatched video the bonus is taken from the reset cursor: 2 x 145 for the
            // left cell, not the 725 it had stopped on.
            EXPECT_EQ(reports[0].second, 290) << "the cursor is back at the left end";
            EXPECT_FLOAT_EQ(cursorX(bar), -bar.m_WidthBar / 2);
            EXPECT_TRUE(bar.m_RvButton->gameObject().activeSelf());
            step(10, kFrame);
            EXPECT_GT(cursorX(bar), -bar.m_WidthBar / 2) << "sweeping again";
        }
    }
}

}  // namespace
