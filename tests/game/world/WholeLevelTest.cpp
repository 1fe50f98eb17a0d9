// Plays generated levels headless from the menu to the win screen, with a test pilot that steers the ball
// through each opening the way a player would, and checks what the win path reports and stores.

#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/ObstacleCircular.h"
#include "game/world/ObstacleCubes.h"
#include "game/world/WorldFixture.h"

#include <cmath>

namespace {

using State = GameManager::GameRunState;

float Wrap180(float degrees) {
    const float d = std::fmod(degrees + 180.f, 360.f);
    return (d < 0.f ? d + 360.f : d) - 180.f;
}

/// Steers the ball every frame towards the opening of the next obstacle or gate.
class Pilot : public engine::Component {
protected:
    void Update() override {
        PlayerController* player = PlayerController::Instance();
        LevelManager* level = LevelManager::Instance();
        if (!player || !level) return;
        const float z = player->PositionInLevel();
        for (const auto& placed : level->PlacedObstacles()) {
            const Obstacle* obstacle = placed.get();
            if (!obstacle || obstacle->transform().position().z + 2.f < z) continue;
            Steer(*player, TargetAngle(*obstacle, player->Angle()));
            return;
        }
        if (!level->PlacedFinish()) return;
        gates.clear();
        level->PlacedFinish()->gameObject().getComponentsInChildren(gates);
        for (const FinishLineMultiplier* gate : gates)
            if (gate->transform().position().z + 1.f >= z) {
                Steer(*player, gate->_container->transform().eulerAngles().z);
                return;
            }
    }

private:
    static void Steer(PlayerController& player, float angle) {
        player.SetRotation(player.Angle() + Wrap180(angle - player.Angle()));
    }

    // A ring's opening is at its container's angle; a cube obstacle's way through is the lowered slot with
    // the most lowered neighbours, the nearest one on a tie.
    static float TargetAngle(const Obstacle& obstacle, float current) {
        const float base = obstacle._container->eulerAngles().z;
        const auto* cubes = dynamic_cast<const ObstacleCubes*>(&obstacle);
        if (!cubes) return base;
        const auto& parts = cubes->_cubeList;
        const int n = static_cast<int>(parts.size());
        const auto lowered = [&](int i) {
            return !parts[static_cast<std::size_t>((i + n) % n)]->gameObject().activeSelf();
        };
        float best = base;
        int bestScore = -1;
        float bestDistance = 1e9f;
        for (int i = 0; i < n; ++i) {
            if (!lowered(i)) continue;
            const float angle = base + 22.5f * static_cast<float>(i);
            const int score = lowered(i - 1) + lowered(i + 1);
            const float distance = std::fabs(Wrap180(angle - current));
            if (score > bestScore || (score == bestScore && distance < bestDistance)) {
                best = angle;
                bestScore = score;
                bestDistance = distance;
            }
        }
        return best;
    }

    std::vector<FinishLineMultiplier*> gates;
};

class WholeLevel : public WorldTest {};

TEST_F(WholeLevel, APilotedRunPassesEveryObstacleAndWinsAtTheFinalGate) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        engine::Settings::setInt("score", 50);
        engine::Settings::setInt("currency", 0);
        engine::Settings::setInt("current_level_index", 2);
        LoadGame();
        engine::GameObject::create("Pilot").addComponent<Pilot>();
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
        step(1, 1.f / 60.f);
        EXPECT_EQ(Screens(), (std::vector<bool>{false, false, true, false}));

        Game().BackToMenuAfterWin();
        const auto finished = recording->CallsOf("OnGameFinished").back().arguments;
        EXPECT_EQ(finished["levelComplete"], true);
        EXPECT_EQ(finished["levelNumber"], "3");
        EXPECT_EQ(finished["score"], static_cast<double>(50 + 5 * total));
        EXPECT_EQ(engine::Settings::getInt("score"), 50 + 5 * total);
        EXPECT_EQ(engine::Settings::getInt("currency"), coins);
        step(1, 1.f / 60.f);
        EXPECT_EQ(Game().GameState, State::MENU);
    }
}

}  // namespace
