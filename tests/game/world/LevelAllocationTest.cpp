// A running level (ball moving and steered, obstacles appearing and turning, tube segments moving on,
// obstacles passed and coins taken) allocates nothing frame to frame once it is under way.

#include "AllocationCounter.h"
#include "game/flow/CurrencyManager.h"
#include "game/scenes/Autopilot.h"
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

}  // namespace
