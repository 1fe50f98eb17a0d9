// The win screen of the real game scene, played as a player does: the level is won, the interstitial
// closes, and from then on every step is a tap on a button where the finger would land.

#include "ScreensFixture.h"

#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/screens/leaderboard/LeaderboardConst.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Settings;
using State = GameManager::GameRunState;

// One frame at 60 per second. Waits given in seconds become frame counts by dividing by this, so 3
// s is about 180 steps.
constexpr float kFrame = 1.f / 60.f;

// Drives the loaded game scene through its buttons and reads the results from the screen's labels,
// the stored settings and the calls kept by the recording backend. The usual order is WinLevel,
// then CountAndClimb, then a test's own taps on the bar, no-thanks or continue.
class WinScreens : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The trail popup comes before the win screen only with the shop enabled; these tests are about the win
        // screen itself.
        RemoteConfigLoader::ShopConfig.IsEnabled = false;
        // A test that needs the video missing has to switch this off again before it calls
        // WinLevel.
        recording->SetRewardedAvailable(true);
    }

    static WinScreen& Win() { return *UI()._winScreen; }
    static GamifiedRvMultiplier& Bar() { return *Win()._multiplierRV; }
    static bool Active(std::string_view name) { return Named(name).activeInHierarchy(); }
    static std::string Text(const engine::ObjectRef<engine::Label>& label) { return label->text(); }

    /// Steps frames until `done` holds; fails after `seconds` of game time.
    static bool StepUntil(const std::function<bool()>& done, float seconds, const char* what) {
        // The condition is tested before each step, so no frame runs if it already holds. It is
        // evaluated again after the loop, so a condition with side effects must tolerate repeated
        // calls on one frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) step(1, kFrame);
        if (!done()) ADD_FAILURE() << "timed out waiting for " << what;
        return done();
    }

    /// Plays level `level`, passes the final gate with a level score and coins, and lets the "FS_EndGame"
    /// interstitial close: the win screen opens.
    void WinLevel(int level, int levelScore, int coins) {
        // The level index is stored before the scene loads. A failed ASSERT in this helper returns
        // from the helper alone, and the calling test carries on.
        Settings::setInt("current_level_index", level);
        LoadGame();
        Tap("PlayButton");
        ASSERT_EQ(Game().GameState, State::RUNNING);
        // The gains are set once the level is running and before the gate is passed, so these are
        // the figures the win screen counts.
        ScoreManager::InLevelGain = levelScore;
        CurrencyManager::InLevelGain = coins;
        Game().PassMultiplier(1, true);
        ASSERT_TRUE(StepUntil([this] { return recording->PendingInterstitials() > 0; }, 3.f, "FS_EndGame"));
        EXPECT_EQ(Calls("ShowInterstitial").back().arguments["interstitialType"], "FS_EndGame");
        ASSERT_TRUE(recording->CompleteInterstitial());
        // The closing of the interstitial needs a frame before the win screen, third in the list
        // of screens, is the one showing.
        step(1, kFrame);
        ASSERT_EQ(Screens(), (std::vector<bool>{false, false, true, false}));
    }

    /// Lets the counts run and stops the first climb through the board's continue control.
    static void CountAndClimb() {
        // The board's control appears by itself after a delay, and tapping it cuts the climb short
        // instead of waiting for its end. The bar must then follow within 1.5 s.
        ASSERT_TRUE(StepUntil([] { return Active("LeaderboardContinueButton"); }, 4.f, "the board's continue"));
        Tap("LeaderboardContinueButton");
        ASSERT_TRUE(StepUntil([] { return Active("MultiplierBar"); }, 1.5f, "the multiplier bar"));
    }

    /// The multiplier of the bar's cell under the cursor.
    static int CellUnderCursor() { return Bar().m_BarItems[Bar().CurrentMultiplier()]->BarItemInfo.m_Multiplier; }

    // Event names in the order they were tracked, including those of earlier passes in the same
    // test.
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> names;
        for (const auto& call : Calls("TrackCustomEvent")) names.push_back(call.arguments["eventName"]);
        return names;
    }
};

TEST_F(WinScreens, DecliningTheBarBanksTheCountedScoreAndCoinsAndGoesOnToTheNextLevel) {
    struct Case {
        int levelScore, coins;
        const char *shownLevel, *shownCoins, *shownTotal;
        int banked;
    };
    // 25 points and 12 coins give 25 + 12 * 10 = 145. A level without any gain still shows and
    // banks 1 point, not 0.
    for (const Case c : {Case{25, 12, "25", "120", "145", 145}, Case{0, 0, "1", "0", "1", 1}}) {
        SCOPED_TRACE(c.shownTotal);
        // Both balances are set again in each pass, because the previous one banked its gains into
        // them.
        Settings::setInt("score", 1000);
        Settings::setInt("currency", 40);
        // The records keep growing across the two passes, so their sizes are noted here and only
        // later entries are compared.
        const std::size_t announcedBefore = Announced().size(), eventsBefore = CustomEvents().size();
        WinLevel(1, c.levelScore, c.coins);

        // The counts run one after the other, each only upwards, and rest on their figures.
        std::vector<std::string> level, coinScore, total;
        ASSERT_TRUE(StepUntil(
            [&] {
                // Each label's text is kept only when it differs from the last one seen, which
                // leaves the sequence of figures shown and makes repeated evaluation harmless.
                for (auto [label, seen] :
                     {std::pair{&Win()._levelScoreText, &level}, std::pair{&Win()._gemToScoreText, &coinScore},
                      std::pair{&Win()._totalScoreText, &total}})
                    if (seen->empty() || seen->back() != Text(*label)) seen->push_back(Text(*label));
                return Text(Win()._totalScoreText) == c.shownTotal && Win().OpenStep() >= 6;
            },
            3.f, "the counts"));
        EXPECT_EQ(level.back(), c.shownLevel);
        EXPECT_EQ(coinScore.back(), c.shownCoins);
        // The figures are compared as numbers, since as text "9" would sort after "10".
        for (const auto* seen : {&level, &coinScore, &total})
            for (std::size_t i = 1; i < seen->size(); ++i) EXPECT_LE(std::stoi((*seen)[i - 1]), std::stoi((*seen)[i]));
        EXPECT_EQ(ScoreManager::CoinScore, 10 * c.coins);
        EXPECT_FALSE(Active("WinNoThanksButton"));
        EXPECT_FALSE(Active("MultiplierBar"));

        CountAndClimb();
        // The rank is already stored here, after a climb that was cut short and before no-thanks
        // is tapped.
        EXPECT_EQ(Settings::getInt(LeaderboardConst::playerRankLeaderboardKey),
                  Win()._leaderboard->_layout->RankLogic()->RankForScore(1000 + c.banked))
            << "the reached rank is stored";
        const std::vector<std::string> announced = Announced();
        EXPECT_EQ(std::vector<std::string>(announced.begin() + announcedBefore, announced.end()),
                  (std::vector<std::string>{"multiplierRV"}));
        EXPECT_FALSE(Active("WinNoThanksButton")) << "no-thanks waits 2 s";
        // Stepping 1.9 s and then allowing 0.3 s more pins the button's delay to roughly 1.9 to
        // 2.2 s after the bar appears.
        step(static_cast<int>(1.9f / kFrame), kFrame);
        EXPECT_FALSE(Active("WinNoThanksButton"));
        ASSERT_TRUE(StepUntil([] { return Active("WinNoThanksButton"); }, 0.3f, "no thanks"));

        // Two taps before the reload still leave once.
        const std::size_t finishedBefore = Calls("OnGameFinished").size();
        Tap("WinNoThanksButton");
        ASSERT_EQ(Calls("OnGameFinished").size(), finishedBefore + 1);
        const auto finished = Calls("OnGameFinished").back().arguments;
        EXPECT_EQ(finished["levelComplete"], true);
        // The reported level number is text and one above the index played: level index 1 is
        // reported as "2".
        EXPECT_EQ(finished["levelNumber"], "2");
        EXPECT_EQ(finished["score"], 1000 + c.banked);
        EXPECT_EQ(Settings::getInt("score"), 1000 + c.banked);
        // The currency grows by the coins themselves, 40 + 12 = 52, while the score gets ten
        // points for each coin.
        EXPECT_EQ(Settings::getInt("currency"), 40 + c.coins);
        EXPECT_EQ(Settings::getInt("current_level_index"), 2);
        const std::vector<std::string> events = CustomEvents();
        EXPECT_EQ(std::vector<std::string>(events.begin() + eventsBefore, events.end()),
                  (std::vector<std::string>{"show_leaderboard", "hide_leaderboard"}));
        // The reload needs frames of its own before the new scene's state can be read.
        step(2, kFrame);
        EXPECT_EQ(Game().GameState, State::MENU) << "a fresh scene on the next level";
        EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, false}));
    }
}

TEST_F(WinScreens, DoubleTapOnTheWayOutLeavesOnce) {
    WinLevel(3, 25, 12);
    CountAndClimb();
    ASSERT_TRUE(StepUntil([] { return Active("WinNoThanksButton"); }, 2.5f, "no thanks"));
    const auto corners = static_cast<engine::RectTransform&>(Named("WinNoThanksButton").transform()).worldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    // Corners are measured from the bottom and finger positions from the top, so y is flipped
    // within the 1920 high screen: a centre at 300 becomes 1620.
    const glm::vec2 at{centre.x, 1920.f - centre.y};
    // Both fingers press and release before any frame runs, so the two taps reach the button in
    // the same frame. Tap is not used here because the taps must not be separated by a step.
    for (int finger : {1, 2}) {
        engine::Input::fingerDown(finger, at);
        engine::Input::fingerUp(finger, at);
    }
    step(1, kFrame);
    EXPECT_EQ(Calls("OnGameFinished").size(), 1u);
    // Leaving twice could advance the level twice; from 3 it must reach 4 and no further.
    EXPECT_EQ(Settings::getInt("current_level_index"), 4);
}

TEST_F(WinScreens, AWatchedBarAtX3AddsItsBonusAsASecondClimbThenContinueBanksIt) {
    Settings::setInt("score", 0);
    WinLevel(1, 25, 12);
    CountAndClimb();
    ASSERT_TRUE(StepUntil([] { return Active("WinNoThanksButton"); }, 2.5f, "no thanks"));

    // The bar's button shows the bonus of the cell under the cursor; the finger lands while it is on an x3 cell.
    ASSERT_TRUE(StepUntil([] { return CellUnderCursor() == 3; }, 2.f, "the cursor on x3"));
    step(3, kFrame);
    // The cursor keeps moving during the three frames, so the cell is checked again before the tap
    // relies on it.
    ASSERT_EQ(CellUnderCursor(), 3);
    // The bonus is the whole counted total times the cell's factor: (25 + 120) * 3 = 435.
    EXPECT_EQ(Bar().m_RvText->text(), "435");
    Tap("MultiplierButton");
    ASSERT_EQ(Calls("ShowRewardedVideo").size(), 1u);
    EXPECT_EQ(Calls("ShowRewardedVideo").back().arguments["rewardedType"], "RV_CoinMultiplier");
    ASSERT_TRUE(recording->CompleteRewardedVideo(true));
    step(1, kFrame);
    EXPECT_EQ(ScoreManager::EndLevelBonus, 435);
    EXPECT_FALSE(Active("WinNoThanksButton")) << "once a bonus is won only continue leaves";
    EXPECT_FALSE(Active("MultiplierButton"));

    // The second climb, from 145 to 580: the board's continue control is still there from the first.
    ASSERT_TRUE(Active("LeaderboardContinueButton"));
    // Half a second into the second climb, the tap cuts it short as it did the first.
    step(30, kFrame);
    Tap("LeaderboardContinueButton");
    // The bonus is added to the counted total, not put in its place: 145 + 435 = 580.
    EXPECT_EQ(Settings::getInt(LeaderboardConst::playerRankLeaderboardKey),
              Win()._leaderboard->_layout->RankLogic()->RankForScore(580));
    EXPECT_FALSE(Active("WinContinueButton"));
    ASSERT_TRUE(StepUntil([] { return Active("WinContinueButton"); }, 1.2f, "continue"));
    Tap("WinContinueButton");
    ASSERT_EQ(Calls("OnGameFinished").size(), 1u);
    EXPECT_EQ(Calls("OnGameFinished").back().arguments["score"], 580);
    EXPECT_EQ(Settings::getInt("score"), 580);
    EXPECT_EQ(Settings::getInt("current_level_index"), 2);
}

TEST_F(WinScreens, AVideoClosedEarlyGrantsNothingAndTheOfferStays) {
    Settings::setInt("score", 0);
    WinLevel(1, 25, 12);
    CountAndClimb();
    ASSERT_TRUE(StepUntil([] { return Active("WinNoThanksButton"); }, 2.5f, "no thanks"));
    Tap("MultiplierButton");
    ASSERT_TRUE(recording->CompleteRewardedVideo(false));
    // A second and a half gives a wrongly granted bonus or a closing offer time to show up.
    step(90, kFrame);
    EXPECT_EQ(ScoreManager::EndLevelBonus, 0);
    EXPECT_EQ(Win().OpenStep(), 8) << "still waiting for a bonus or a no-thanks";
    EXPECT_TRUE(Active("MultiplierButton")) << "the bar offers another try";
    EXPECT_TRUE(Active("WinNoThanksButton"));
    EXPECT_TRUE(Bar().m_CursorTween.isPlaying()) << "the cursor sweeps again";

    // A second video, watched, still pays.
    Tap("MultiplierButton");
    ASSERT_TRUE(recording->CompleteRewardedVideo(true));
    step(1, kFrame);
    // The tap does not wait for a particular cell, so only a positive bonus can be expected, not
    // an exact figure.
    EXPECT_GT(ScoreManager::EndLevelBonus, 0);
}

TEST_F(WinScreens, WithoutAVideoTheBarDoesNothingAndNoThanksLeaves) {
    Settings::setInt("score", 0);
    // This overrides the setting from SetUp and comes before WinLevel, so no video is available
    // from the moment the scene loads.
    recording->SetRewardedAvailable(false);
    WinLevel(1, 25, 12);
    CountAndClimb();
    ASSERT_TRUE(StepUntil([] { return Active("WinNoThanksButton"); }, 2.5f, "no thanks"));
    Tap("MultiplierButton");
    EXPECT_TRUE(Calls("ShowRewardedVideo").empty());
    Tap("WinNoThanksButton");
    // Only the counted 25 + 120 is banked; the tap on the bar added nothing.
    EXPECT_EQ(Settings::getInt("score"), 145);
}

}  // namespace
