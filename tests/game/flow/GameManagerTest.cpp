/*
 * Drives the run through its states, from the menu to running, stopped and back to the menu, on a
 * loaded game scene. The tests call the game manager's methods directly, step frames, and then
 * compare the state, the visible screens, the gains and the calls recorded by the SDK backend.
 * Level gains sit in static fields of ScoreManager and CurrencyManager, while totals and the level
 * index sit in Settings. Those and the remote records are therefore set before LoadGame. A step is
 * a tenth of a second, and the step counts are chosen to land just before and just after each
 * delay.
 */
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/world/WorldFixture.h"

#include <string>

namespace {

using State = GameManager::GameRunState;
using engine::Settings;

// A move speed of zero keeps the ball where it is, so tests that need it at a certain obstacle
// place it there themselves.
class GameFlow : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Obstacles far away, so that nothing the ball touches interferes with the flow under test.
        RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed = 0.f;
    }
    std::vector<RecordingBackend::Call> Calls(std::string_view operation) const {
        return recording->CallsOf(operation);
    }
};

TEST_F(GameFlow, SceneStartOpensTheMenuAndAsksForABanner) {
    LoadGame();
    EXPECT_EQ(Game().GameState, State::MENU);
    // The flags stand for the menu, game, win and fail screens in that order, and one of them is
    // on at a time.
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, false}));
    ASSERT_EQ(Calls("ShowBanner").size(), 1u);
    EXPECT_EQ(Calls("ShowBanner")[0].arguments["onBannerDisplayed"], "null");
}

TEST_F(GameFlow, PressingPlayTwiceStartsOnce) {
    Settings::setInt("current_level_index", 4);
    LoadGame();
    Game().StartGame();
    // The 3 is a marker: a second start that went through would reset the count and report
    // OnGameStarted again.
    Game().ObstaclePassed = 3;
    Game().StartGame();
    EXPECT_EQ(Game().GameState, State::RUNNING);
    EXPECT_EQ(Game().ObstaclePassed, 3);
    EXPECT_EQ(Game().CurrentEndLevelMultiplier(), 0);
    ASSERT_EQ(Calls("OnGameStarted").size(), 1u);
    EXPECT_EQ(Calls("OnGameStarted")[0].arguments["levelNumber"], "4");
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(GameFlow, AHitStopsTheRunAndOpensTheFailScreenAfterOneAndAHalfSeconds) {
    LoadGame();
    Game().ObstacleHit();  // in the menu: ignored
    EXPECT_EQ(Game().GameState, State::MENU);
    Game().StartGame();
    // Drops the vibrations made so far, so that the comparison below sees those of the hit alone.
    // Two hits must leave a single Failure pattern.
    haptics().clear();
    Game().ObstacleHit();
    Game().ObstacleHit();  // already stopped: nothing more
    EXPECT_EQ(Game().GameState, State::STOPPED);
    EXPECT_FALSE(Player()._visualParent->gameObject().activeSelf());
    EXPECT_EQ(haptics(), (std::vector{engine::HapticPattern::Failure}));
    EXPECT_TRUE(CameraController::Instance()->ImpactShakeTween().isActive());
    // 1.4 s after the hit the game screen still shows; two more steps make 1.6 s, past the delay
    // of 1.5 s.
    step(14);
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
    step(2);
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(GameFlow, PassingAnObstacleCountsItAndShowsTheScoreAboveTheBall) {
    LoadGame();
    Game().StartGame();
    haptics().clear();
    // Each pass adds one to the obstacle count and one to the level's score, and vibrates once.
    Game().PassObstacle();
    Game().PassObstacle();
    EXPECT_EQ(Game().ObstaclePassed, 2);
    EXPECT_EQ(ScoreManager::InLevelGain, 2);
    EXPECT_EQ(haptics().size(), 2u);
    engine::GameObject& display = *Game()._playerScoreDisplay;
    EXPECT_TRUE(display.activeSelf());
    EXPECT_NEAR(display.transform().position().y, Player().Position().y + 0.5f, 1e-5f);
}

TEST_F(GameFlow, FinalGateMultipliesCoinsAndScoreThenOpensTheWinScreenAfterTheInterstitial) {
    // Without the shop the end screen is the win screen itself; with it the trail popup comes first
    // (tests/game/screens).
    RemoteConfigLoader::ShopConfig.IsEnabled = false;
    struct Case {
        int multiplier;
        int coins;
        bool shown;
        int coinsToAdd;
        int coinGainAfter;
    };
    // The final gate adds coins × multiplier, so five coins at × 2 give 10. With no coins and a
    // multiplier above one, the gain is first raised to 1, so × 3 gives 3. At × 1 without coins
    // nothing is shown and the gain stays 0.
    for (const Case c : {Case{1, 0, false, 0, 0}, Case{3, 0, true, 3, 1}, Case{2, 5, true, 10, 5}}) {
        SCOPED_TRACE(c.multiplier);
        LoadGame();
        Game().StartGame();
        for (int i = 0; i < 7; ++i) Game().PassObstacle();
        CurrencyManager::InLevelGain = c.coins;
        Game().PassMultiplier(c.multiplier, true);
        EXPECT_EQ(Game().GameState, State::STOPPED);
        EXPECT_TRUE(Player()._visualParent->gameObject().activeSelf());
        GameScreen& screen = *UI()._gameScreen;
        EXPECT_EQ(screen.FinalMultiplierShown, c.shown);
        EXPECT_EQ(screen.FinalCoinsToAdd, c.coinsToAdd);
        EXPECT_EQ(CurrencyManager::InLevelGain, c.coinGainAfter);

        // 2.4 s after the gate the score is still the plain 7; at 2.6 s it has been multiplied, to
        // 21 for × 3. The interstitial is due at 2.7 s, so it is missing at 2.6 s and pending at
        // 2.9 s.
        step(24);
        EXPECT_EQ(ScoreManager::InLevelGain, 7);
        step(2);  // 2.5 s: the score is multiplied, the interstitial follows 0.2 s later
        EXPECT_EQ(ScoreManager::InLevelGain, 7 * c.multiplier);
        EXPECT_EQ(recording->PendingInterstitials(), 0u);
        step(3);
        ASSERT_EQ(recording->PendingInterstitials(), 1u);
        EXPECT_EQ(Calls("ShowInterstitial").back().arguments["interstitialType"], "FS_EndGame");
        EXPECT_EQ(Calls("ShowInterstitial").back().arguments["ignoreConditions"], false);
        // The game screen stays up while the interstitial is pending; the win screen waits for its
        // completion.
        EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
        recording->CompleteInterstitial();
        step(1);
        EXPECT_EQ(Screens(), (std::vector<bool>{false, false, true, false}));
    }
}

TEST_F(GameFlow, AnOrdinaryGateRecordsItsMultiplierAndTheRunGoesOn) {
    LoadGame();
    Game().StartGame();
    // The false marks a gate that is not the last: the multiplier is recorded and its effect
    // plays, but the run is not stopped.
    Game().PassMultiplier(2, false);
    EXPECT_EQ(Game().CurrentEndLevelMultiplier(), 2);
    EXPECT_EQ(Game().GameState, State::RUNNING);
    EXPECT_FALSE(UI()._gameScreen->FinalMultiplierShown);
    EXPECT_EQ(FXPoolManager::Instance()->PlayingMultiplierFXCount(), 1u);
}

TEST_F(GameFlow, ReviveClearsTheObstaclesAroundTheBallAndCountsThemAsPassed) {
    // Equal limits fix the number of obstacles at 27, so the number left after the revive can be
    // checked exactly.
    RemoteConfigLoader::LevelConfig.NumberObstacleMin = 27;
    RemoteConfigLoader::LevelConfig.NumberObstacleMax = 27;
    Settings::setInt("current_level_index", 2);
    LoadGame();
    Game().StartGame();
    Player().transform().setPosition({0.f, 0.f, 155.f});  // right at the obstacle at 155
    // The angle is set away from zero so that the check below shows the revive turning the ball
    // back.
    Player().SetRotation(130.f);
    Game().ObstacleHit();
    step(16);
    ScoreManager::InLevelGain = 4;
    // Different starting values keep the two counters apart. The three cleared obstacles raise
    // this one from 3 to 6, while the score gain stays at 4.
    Game().ObstaclePassed = 3;

    // The cleared stretch runs from 10 behind the ball to 70 ahead of it, both ends included: 155
    // - 10 = 145 and 155 + 70 = 225. The obstacle at exactly 225 goes too, which leaves 27 - 3 =
    // 24.
    Game().Revive();
    // 145..225 holds the obstacles at 155, 190 and 225.
    EXPECT_EQ(Game().ObstaclePassed, 6);
    EXPECT_EQ(ScoreManager::InLevelGain, 4);
    EXPECT_EQ(Level().PlacedObstacles().size(), 24u);
    for (const auto& obstacle : Level().PlacedObstacles()) {
        const float z = obstacle->transform().position().z;
        EXPECT_TRUE(z < 145.f || z > 225.f) << z;
    }
    EXPECT_EQ(Game().GameState, State::RUNNING);
    EXPECT_EQ(Player().Angle(), 0.f);
    EXPECT_TRUE(Player()._visualParent->gameObject().activeSelf());
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(GameFlow, LeavingALevelReportsItsEndAndReloadsTheScene) {
    // The win screen, which counts the coins, follows the interstitial directly without the shop.
    RemoteConfigLoader::ShopConfig.IsEnabled = false;
    // A win stores 100 + 9 × 1 + 4 × 10 = 149 points and 20 + 4 = 24 coins, and moves on to level
    // 4. A fail keeps level, score and currency. A skip raises the level from 7 to 8 but adds none
    // of the gains.
    struct Case {
        const char* path;
        int level;
        bool levelComplete;
        int storedLevel;
        int storedScore;
        int currencyAfter;
    };
    // Stored: score 100, currency 20; the level gained 9 points (× gate 1) and 4 coins, which the win screen
    // counts as 10 points each.
    for (const Case c :
         {Case{"win", 3, true, 4, 149, 24}, Case{"fail", 3, false, 3, 100, 20}, Case{"skip", 7, false, 8, 100, 20}}) {
        SCOPED_TRACE(c.path);
        Settings::setInt("score", 100);
        Settings::setInt("currency", 20);
        Settings::setInt("current_level_index", c.level);
        LoadGame();
        Game().StartGame();
        for (int i = 0; i < 9; ++i) Game().PassObstacle();
        CurrencyManager::InLevelGain = 4;
        const std::string path = c.path;
        if (path == "win") {
            Game().PassMultiplier(1, true);
            // Three seconds take the run past the 2.7 s at which the interstitial is requested. It
            // has to be completed before leaving, because the win screen that counts the coins
            // opens after it.
            step(30);
            recording->CompleteInterstitial();
            Game().BackToMenuAfterWin();
        } else {
            Game().ObstacleHit();
            step(16);
            if (path == "fail")
                Game().BackToMenuAfterFail();
            else
                Game().BackToMenuSkipLevel();
        }
        const auto finished = Calls("OnGameFinished").back().arguments;
        EXPECT_EQ(finished["levelComplete"], c.levelComplete);
        // The reported level is the one stored after leaving, so winning level 3 reports 4 and
        // skipping 7 reports 8.
        EXPECT_EQ(finished["levelNumber"], std::to_string(c.storedLevel));
        EXPECT_EQ(finished["score"], static_cast<double>(c.storedScore));
        EXPECT_EQ(Settings::getInt("current_level_index"), c.storedLevel);
        EXPECT_EQ(Settings::getInt("score"), c.storedScore);
        EXPECT_EQ(Settings::getInt("currency"), c.currencyAfter);

        // A weak reference, not the address: the new scene's manager may well be built where the old one was.
        const engine::ObjectRef<GameManager> before = GameManager::Instance();
        step(1);  // the reload happens at the end of the frame
        EXPECT_NE(GameManager::Instance(), nullptr);
        EXPECT_FALSE(before) << "the old scene's manager is still alive: the scene was not reloaded";
        EXPECT_EQ(Game().GameState, State::MENU);
        EXPECT_EQ(ScoreManager::InLevelGain, 0);
        EXPECT_EQ(CurrencyManager::InLevelGain, 0);
    }
}

TEST_F(GameFlow, TheTubeSkinFollowsTheLevel) {
    struct Case {
        int level;
        const char* skin;
    };
    // Levels 5 and 10 fall on the bonus step of five. Level 0 is a multiple of five as well, yet
    // it gets the calm skin like level 1.
    for (const Case c : {Case{1, "TubeCalm"}, Case{0, "TubeCalm"}, Case{5, "TubeBonus"}, Case{10, "TubeBonus"}}) {
        Settings::setInt("current_level_index", c.level);
        LoadGame();
        EXPECT_EQ(TubeController::Instance()->CurrentSkin()->name, c.skin) << c.level;
    }
    Settings::setInt("current_level_index", 2);
    LoadGame();
    // Which of the ordinary skins level 2 gets is left open, so the placed tubes are compared with
    // the current skin and not with a fixed name.
    const std::string skin = TubeController::Instance()->CurrentSkin()->name;
    EXPECT_NE(skin, "TubeCalm");
    EXPECT_NE(skin, "TubeBonus");
    for (const auto& tube : TubeController::Instance()->PlacedTubes())
        EXPECT_EQ(tube->Renderer->sharedMaterial()->name, skin);
}

}  // namespace
