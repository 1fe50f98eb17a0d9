// Plays generated levels headless from the menu to the win screen, with a test pilot that steers the ball
// through each opening the way a player would, and checks what the win path reports and stores.

#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/scenes/Autopilot.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/WorldFixture.h"

namespace {

using State = GameManager::GameRunState;

class WholeLevel : public WorldTest {};

TEST_F(WholeLevel, APilotedRunPassesEveryObstacleAndWinsAtTheFinalGate) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        engine::Settings::setInt("score", 50);
        engine::Settings::setInt("currency", 0);
        engine::Settings::setInt("current_level_index", 2);
        LoadGame();
        engine::GameObject::create("Pilot").addComponent<Autopilot>();
        Game().StartGame();
        const int total = Game().TotalObstacle();
        ASSERT_GE(total, 27);

        for (int frame = 0; frame < 60 * 40 && Game().GameState == State::RUNNING; ++frame) step(1, 1.f / 60.f);
        ASSERT_EQ(Game().GameState, State::STOPPED) << "the run never ended";
        EXPECT_TRUE(Player()._visualParent->gameObject().activeSelf())
            << "the ball died at z " << Player().PositionInLevel();
        EXPECT_EQ(Game().ObstaclePassed, total);
        EXPECT_EQ(Game().CurrentEndLevelMultiplier(), 5);
        EXPECT_EQ(UI()._gameScreen->FinalMultiplier, 5);
        const int coins = CurrencyManager::InLevelGain;
        EXPECT_GE(coins, 1);

        for (int frame = 0; frame < 60 * 3 && recording->PendingInterstitials() == 0; ++frame) step(1, 1.f / 60.f);
        ASSERT_TRUE(recording->CompleteInterstitial());
        // The trail popup comes first and closes by itself after its step.
        for (int frame = 0; frame < 60 * 6 && !UI()._winScreen->gameObject().activeSelf(); ++frame) step(1, 1.f / 60.f);
        EXPECT_EQ(Screens(), (std::vector<bool>{false, false, true, false}));

        Game().BackToMenuAfterWin();
        const auto finished = recording->CallsOf("OnGameFinished").back().arguments;
        EXPECT_EQ(finished["levelComplete"], true);
        EXPECT_EQ(finished["levelNumber"], "3");
        // Each coin, the flown ones included, is worth 10 points on the win screen.
        const int banked = 50 + 5 * total + 10 * coins * 6;
        EXPECT_EQ(finished["score"], static_cast<double>(banked));
        EXPECT_EQ(engine::Settings::getInt("score"), banked);
        // The x5 gate sends five times the level's coins flying to the counter, each one added on arrival.
        EXPECT_EQ(engine::Settings::getInt("currency"), coins * 6);
        step(1, 1.f / 60.f);
        EXPECT_EQ(Game().GameState, State::MENU);
    }
}

TEST_F(WholeLevel, ABonusLevelEndsAtItsSimpleFinishWithoutAMultiplier) {
    engine::Settings::setInt("current_level_index", 5);
    LoadGame();
    engine::GameObject::create("Pilot").addComponent<Autopilot>();
    Game().StartGame();
    for (int frame = 0; frame < 60 * 20 && Game().GameState == State::RUNNING; ++frame) step(1, 1.f / 60.f);
    ASSERT_EQ(Game().GameState, State::STOPPED);
    EXPECT_NEAR(Player().PositionInLevel(), 735.f, 2.f);
    EXPECT_EQ(Game().CurrentEndLevelMultiplier(), 1);
    EXPECT_FALSE(UI()._gameScreen->FinalMultiplierShown);
    EXPECT_EQ(Game().ObstaclePassed, 0);
}

}  // namespace
