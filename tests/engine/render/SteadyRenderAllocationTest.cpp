// A running level's frames, drawn, must not touch the heap: spinning walls,
// coins picked up with bursts, a trail, culling and batching into the draw list.

#include "AllocationCounter.h"
#include "EngineTest.h"
#include "Sandbox.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"

using namespace engine;

TEST_F(EngineTest, SteadyDrawnFramesMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    sandbox::registerScene();
    SceneManager::loadSceneNow(sandbox::kSceneName);
    const auto frames = [](int count) {
        for (int i = 0; i < count; ++i) {
            step(1, 1.f / 60.f);
            Graphics::renderFrame(540, 960);
        }
    };
    frames(900);  // warm-up: past two lines of coins and a full recycling of the tube
    ASSERT_GT(Graphics::lastFrameStats().visibleRenderers, 0);
    const std::size_t before = allocations::count();
    frames(900);
    EXPECT_EQ(allocations::count() - before, 0u);
}
