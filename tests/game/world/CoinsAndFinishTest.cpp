/*
 * Runs the game scene to check coin pickup along the tube and the multiplier gates of the finish
 * line. Coins are collected by a real run of the ball, while the level-ending tests call the
 * gates' pass and hit handlers directly, so their results do not depend on steering or speed. Each
 * test loads the game first, because the level, the player and the placed finish come from that
 * scene.
 */
#include "game/flow/CurrencyManager.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/WorldFixture.h"

#include <algorithm>

namespace {

using State = GameManager::GameRunState;

// Gates belong to the level that is loaded, so fetch them again after each LoadGame.
class CoinsAndGates : public WorldTest {
protected:
    /// The gates of the placed finish line, in order along the tube.
    static std::vector<FinishLineMultiplier*> Gates() {
        std::vector<FinishLineMultiplier*> gates;
        Level().PlacedFinish()->gameObject().getComponentsInChildren(gates);
        return gates;
    }
};

TEST_F(CoinsAndGates, TheBallCollectsTheCoinsOnItsLine) {
    // Registered before LoadGame, so that the load uses this builder and finds the larger obstacle
    // distance already set.
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) {
        BuildScene();
        engine::findFirstActive<LevelManager>()->FirstObstacleDistance = 400;  // no obstacle on the way
    });
    LoadGame();
    Coin& onLine = *engine::Instantiate(WorldTemplates::CoinTemplate());
    onLine.transform().setPosition({0.f, 0.f, 20.f});
    // The same 30 degrees is given to the player below, which puts this coin in the ball's path;
    // the other coin sits 60 degrees further round.
    onLine.SetAngle(30.f);
    Coin& aside = *engine::Instantiate(WorldTemplates::CoinTemplate());
    aside.transform().setPosition({0.f, 0.f, 25.f});
    aside.SetAngle(90.f);
    EXPECT_NEAR(onLine.Container->transform().eulerAngles().z, 30.f, 1e-3f);
    Game().StartGame();
    Player().SetRotation(30.f);
    // Drops vibrations from before the run, so the exact list checked below holds the pickup
    // alone.
    haptics().clear();
    step(60, 1.f / 60.f);
    EXPECT_EQ(CurrencyManager::InLevelGain, 1);
    EXPECT_FALSE(onLine.Visual->activeSelf());
    EXPECT_TRUE(aside.Visual->activeSelf());
    EXPECT_EQ(FXPoolManager::Instance()->PlayingCoinCollectedFXCount(), 1u);
    EXPECT_EQ(haptics(), (std::vector{engine::HapticPattern::LightImpact}));
}

TEST_F(CoinsAndGates, GatesShowTheirMultiplierAndSwingOrStandAtFortyFiveDegrees) {
    LoadGame();
    const auto gates = Gates();
    ASSERT_EQ(gates.size(), 4u);
    // Gate i shows i + 2, so the four gates run from x2 to x5.
    EXPECT_EQ(gates[0]->_multiplierText->text(), "x2");
    EXPECT_EQ(gates[3]->_multiplierText->text(), "x5");
    EXPECT_EQ(gates[3]->_multiplierText->glyphs().size(), 2u) << "an x and a 5 laid out in the gate's font";
    EXPECT_TRUE(gates[3]->_multiplierText->transform().isChildOf(gates[3]->_container->transform()))
        << "the label swings with its panel";
    EXPECT_TRUE(gates[3]->IsFinalMultiplier);
    EXPECT_FALSE(gates[0]->_particleContainer->activeSelf());

    FinishLineMultiplier& swinging = *engine::Instantiate(engine::Template<FinishLineMultiplier>{
        "gate", [](engine::Transform* parent) -> FinishLineMultiplier& {
            FinishLine& line = *engine::Instantiate(WorldTemplates::FinishMultiplier(), parent);
            FinishLineMultiplier& gate = *line.gameObject().getComponentInChildren<FinishLineMultiplier>();
            // With equal ends the angle range leaves one possible sweep, 120 degrees, which swings
            // 60 to each side.
            gate._rotationAngleMin = gate._rotationAngleMax = 120.f;
            return gate;
        }});
    step(1, 0.f);
    // Both start at 0, so a gate that never swings fails the checks at -60 and 60.
    float lowest = 0.f, highest = 0.f;
    for (int i = 0; i < 120; ++i) {  // 6 s: up to 2 s of delay, then a whole sweep
        step(1, 0.05f);
        lowest = std::min(lowest, swinging.Rotation());
        highest = std::max(highest, swinging.Rotation());
        if (swinging.SwingTween().elapsed() > 0.f) {
            // Euler angles read back from 0 to 360, so a rotation of -60 is compared as 300. The
            // check waits until the tween has started to move.
            EXPECT_NEAR(swinging._container->transform().localEulerAngles().z,
                        swinging.Rotation() < 0.f ? swinging.Rotation() + 360.f : swinging.Rotation(), 1e-2f);
        }
    }
    // Sampled every 0.05 s: the sine ease is flat at the ends, so the samples land within a hundredth.
    EXPECT_NEAR(lowest, -60.f, 0.01f);
    EXPECT_NEAR(highest, 60.f, 0.01f);

    // The index has to be stored before the load that reads it. This level places a finish with a
    // single gate that stands still.
    engine::Settings::setInt("current_level_index", 5);
    LoadGame();
    const auto simple = Gates();
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(simple[0]->_multiplierText->text(), "x1");
    EXPECT_NEAR(simple[0]->_container->transform().localEulerAngles().z, 45.f, 1e-3f);
}

TEST_F(CoinsAndGates, TheGateTheBallRunsIntoEndsTheLevelWithItsMultiplier) {
    struct Case {
        std::vector<int> passed;
        int hit;
        int multiplier;
    };
    // Hitting gate 2 after passing 0 and 1 gives x4, and hitting gate 3 gives x5. The case with -1
    // hits nothing: passing the last gate ends the level too, with its x5. Each case reloads,
    // since the one before left the game stopped.
    for (const Case& c : {Case{{0, 1}, 2, 4}, Case{{0}, 3, 5}, Case{{0, 1, 2}, -1, 5}}) {
        LoadGame();
        Game().StartGame();
        const auto gates = Gates();
        for (const int g : c.passed) {
            gates[g]->OnPlayerPass();
            EXPECT_EQ(Game().GameState, State::RUNNING);
            EXPECT_TRUE(gates[g]->_particleContainer->activeSelf());
        }
        if (c.hit >= 0)
            gates[c.hit]->OnPlayerHit();
        else
            gates[3]->OnPlayerPass();
        EXPECT_EQ(Game().GameState, State::STOPPED);
        EXPECT_EQ(Game().CurrentEndLevelMultiplier(), c.multiplier);
        // The game screen must be given the same number that the game state holds.
        EXPECT_EQ(UI()._gameScreen->FinalMultiplier, c.multiplier);
    }
}

TEST_F(CoinsAndGates, BothVolumesOfAGateReportOnce) {
    LoadGame();
    Game().StartGame();
    // Gate 1 carries x3.
    FinishLineMultiplier& gate = *Gates()[1];
    haptics().clear();
    gate.OnPlayerPass();
    // The second report from the same gate must be ignored; a hit that counted would stop the run
    // and add another vibration.
    gate.OnPlayerHit();
    EXPECT_EQ(Game().GameState, State::RUNNING);
    EXPECT_EQ(Game().CurrentEndLevelMultiplier(), 3);
    EXPECT_EQ(haptics().size(), 1u);
}

}  // namespace
