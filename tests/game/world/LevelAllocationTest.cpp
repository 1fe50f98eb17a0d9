// A running level (ball moving and steered, obstacles appearing and turning, tube segments moving on,
// obstacles passed and coins taken) allocates nothing frame to frame once it is under way.

#include "AllocationCounter.h"
#include "engine/render/Graphics.h"
#include "game/flow/CurrencyManager.h"
#include "game/scenes/Autopilot.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/WorldFixture.h"

namespace {

using State = GameManager::GameRunState;

class LevelAllocation : public WorldTest {};

TEST_F(LevelAllocation, SteadyFramesOfARunningLevelMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    engine::Settings::setInt("current_level_index", 2);
    RemoteConfigLoader::GameplayConfig.CoinProbabilityBeforeObstacle = 1.f;
    LoadGame();
    engine::GameObject::create("Pilot").addComponent<Autopilot>();
    Game().StartGame();
    // 10 s under way: the effect pools grow on demand (up to the most coin sparkles alive at once) and their
    // queues with them; this fixed-seed level has reached both by then.
    step(600, 1.f / 60.f);

    const int passedBefore = Game().ObstaclePassed;
    const std::size_t before = allocations::count();
    step(480, 1.f / 60.f);  // 8 s, about 10 obstacles
    const std::size_t made = allocations::count() - before;

    ASSERT_EQ(Game().GameState, State::RUNNING);
    EXPECT_GE(Game().ObstaclePassed - passedBefore, 8);
    EXPECT_GE(CurrencyManager::InLevelGain, 1);
    EXPECT_EQ(made, 0u);
}

TEST_F(LevelAllocation, DrawnFramesComingUpToTheGatesMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    engine::Settings::setInt("current_level_index", 2);
    LoadGame();
    engine::GameObject::create("Pilot").addComponent<Autopilot>();
    Game().StartGame();
    const float finish = Level().PlacedFinish()->transform().position().z;
    const auto runTo = [&](float z) {
        while (Player().PositionInLevel() < z && Game().GameState == State::RUNNING) {
            step(1, 1.f / 60.f);
            engine::Graphics::renderFrame(540, 960);
        }
    };
    // Drawn from well before the gates come out of the fog, so the draw list has held all four labels and
    // the score over the ball, and past the last obstacle, where the autopilot lists the gates once.
    runTo(finish - 250.f);
    const int passed = Game().ObstaclePassed;
    runTo(Level().PlacedObstacles().back()->transform().position().z + 3.f);
    ASSERT_GT(Game().ObstaclePassed, passed) << "the score figure changed on the way";
    const float from = Player().PositionInLevel();
    ASSERT_LT(from, finish - 30.f);

    const std::size_t before = allocations::count();
    runTo(finish - 12.f);
    const std::size_t made = allocations::count() - before;
    ASSERT_EQ(Game().GameState, State::RUNNING);
    EXPECT_GE(engine::Graphics::lastFrameStats().glyphs, 8) << "the four gates' labels are drawn";
    EXPECT_EQ(made, 0u);
}

}  // namespace
