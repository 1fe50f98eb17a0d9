// The bar's sweep and a coin flight in flight allocate nothing per frame.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/storage/TempDataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ScoreManager.h"
#include "game/screens/GamifiedRvMultiplier.h"
#include "game/screens/OldGenericRewardAnimator.h"
#include "game/screens/RewardWidgets.h"
#include "game/world/HapticManager.h"

using namespace engine;

namespace {

int ticks = 0;
void countTick(HapticPattern) { ++ticks; }

TEST_F(EngineTest, SweepingBarAndFlyingCoinsMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    TempDataFolder data;
    HapticManager::SetOutput(&countTick);
    ScoreManager::InLevelGain = 25;
    ScoreManager::CoinScore = 120;
    UiSystem::setScreenSize({1080, 1920});
    RectTransform& screen = RectTransform::create("screen");
    screen.setSizeDelta({1080.f, 1920.f});
    screen.gameObject().addComponent<Canvas>();
    RectTransform& origin = RewardWidgets::Place(screen, "origin", {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f});
    RectTransform& counter = RewardWidgets::Place(screen, "counter", {0.f, 1.f}, {80.f, -80.f}, {80.f, 80.f});
    GamifiedRvMultiplier& bar = RewardWidgets::BuildMultiplierBar(screen, {0.f, -1300.f});
    OldGenericRewardAnimator& animator = RewardWidgets::BuildRewardAnimator();
    bar.Show();
    int arrived = 0;
    auto flight = [&] {
        animator.AnimateCurrency(
            30, 30, origin, counter, {100.f, 100.f}, true, true, [&arrived] { ++arrived; }, nullptr, 0.5f, nullptr,
            200.f, nullptr);
    };
    flight();  // fills the pools
    step(240, 1.f / 60.f);
    flight();
    // The launch and its first frame run before the count is taken, so whatever starting a flight
    // allocates stays out of the result; only the frames that follow are measured.
    step(1, 1.f / 60.f);

    const std::size_t before = allocations::count();
    // The first flight has already added to both counters, so the checks below compare differences
    // and not totals.
    const int ticksBefore = ticks, arrivedBefore = arrived;
    step(180, 1.f / 60.f);  // the whole second flight, with the bar sweeping under it
    // Taken before the expectations, so nothing the test framework allocates for them can enter
    // the number.
    const std::size_t made = allocations::count() - before;

    EXPECT_EQ(made, 0u);
    // Together with the haptic ticks below, this keeps a zero from passing just because nothing
    // moved: all 30 coins of the second flight must land within the 180 measured frames, which are
    // three seconds.
    EXPECT_EQ(arrived - arrivedBefore, 30);
    EXPECT_GT(ticks - ticksBefore, 8);
    EXPECT_EQ(animator.PlayingSequenceCount(), 0u);
    // The output is shared by the whole program and would otherwise still point at this test's
    // counter.
    HapticManager::SetOutput(nullptr);
}

}  // namespace
