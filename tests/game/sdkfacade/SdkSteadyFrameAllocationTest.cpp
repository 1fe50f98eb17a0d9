// The SDK runs every frame of a level: the development backend's clock and loaders, and the debug menu's
// overlay drawing a rewarded video or the banner. None of it may touch the heap once running.

#include "AllocationCounter.h"
#include "EngineTest.h"
#include "engine/async/MainThread.h"
#include "engine/platform/DebugMenu.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempDataFolder.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/SdkDebugMenu.h"

TEST_F(EngineTest, SdkSteadyFramesMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    engine::MainThread::markCurrentThread();
    TempDataFolder folder;
    ASSERT_TRUE(engine::WriteTextFileAtomic(engine::DataFolder() + DevBackendSettings::FileName,
                                            R"({"initSeconds": 0, "rewardedLoadSeconds": 0,
                                                "rewardedDurationSeconds": 600, "interstitialLoadSeconds": 0})"));
    Gravlet::UseBackend(std::make_unique<DevelopmentBackend>());
    SdkDebugMenu::Install();
    engine::DebugMenu::initHeadless(540, 960);
    const auto frames = [](int count) {
        for (int i = 0; i < count; ++i) {
            step(1, 1.f / 60.f);
            engine::DebugMenu::newFrame();
            engine::DebugMenu::render();
        }
    };
    frames(5);
    Gravlet::ShowBanner(nullptr);
    frames(30);  // warm-up: ImGui's buffers reach their size
    DevelopmentBackend::Current()->FlushEvents();
    std::size_t before = allocations::count();
    frames(200);
    EXPECT_EQ(allocations::count() - before, 0u) << "with the banner";

    Gravlet::ShowRewardedVideo([](bool) {}, "RV_Revive");
    frames(30);
    // Showing an ad raises events on the SDK's thread; they are no part of a frame, so let them finish first.
    DevelopmentBackend::Current()->FlushEvents();
    before = allocations::count();
    frames(200);
    EXPECT_EQ(allocations::count() - before, 0u) << "with a rewarded video on screen";

    engine::DebugMenu::shutdown();
    engine::DebugMenu::clear();
    Gravlet::Reset();
}
