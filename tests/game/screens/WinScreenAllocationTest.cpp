// The win screen's frames allocate nothing while its figures count up and while it waits on the bar.

#include "AllocationCounter.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/screens/ScreensFixture.h"

namespace {

class WinScreenAllocation : public ScreensTest {};

TEST_F(WinScreenAllocation, CountingAndWaitingOnTheBarMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    RemoteConfigLoader::ShopConfig.IsEnabled = false;
    recording->SetRewardedAvailable(true);
    LoadGame();
    Tap("PlayButton");
    ScoreManager::InLevelGain = 25;
    CurrencyManager::InLevelGain = 1200;
    Game().PassMultiplier(1, true);
    step(170, 1.f / 60.f);
    ASSERT_TRUE(recording->CompleteInterstitial());
    step(45, 1.f / 60.f);  // the level's score is counting

    WinScreen& win = *UI()._winScreen;
    std::size_t before = allocations::count();
    step(30, 1.f / 60.f);  // the level's score lands, the coins' count runs
    EXPECT_EQ(allocations::count() - before, 0u) << "while counting";
    EXPECT_EQ(win.OpenStep(), 4);

    for (int i = 0; i < 600 && !Named("LeaderboardContinueButton").activeInHierarchy(); ++i) step(1, 1.f / 60.f);
    Tap("LeaderboardContinueButton");
    for (int i = 0; i < 600 && !Named("WinNoThanksButton").activeInHierarchy(); ++i) step(1, 1.f / 60.f);
    step(60, 1.f / 60.f);
    before = allocations::count();
    step(240, 1.f / 60.f);  // the cursor sweeps back and forth, the button's figure changes
    EXPECT_EQ(allocations::count() - before, 0u) << "while the bar sweeps";
    EXPECT_EQ(win.OpenStep(), 8);
}

}  // namespace
