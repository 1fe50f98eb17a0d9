// Coins collected in steady play (effect, sound and vibration each time)
// allocate nothing once the pools have their size.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/storage/TempDataFolder.h"
#include "game/world/FXPoolManager.h"
#include "game/world/FeedbackTemplates.h"
#include "game/world/HapticManager.h"
#include "game/world/SoundManager.h"

#include <vector>

using namespace engine;

namespace {

// The counter is global because the output is a plain function with no state of its own. The test
// compares two readings, so the starting value does not matter.
int vibrations = 0;
void countVibration(HapticPattern) { ++vibrations; }

struct CoinCollector : Component {
    int frame = 0;
    void Update() override {
        // At 60 frames a second, every twelfth frame is one coin each 0.2 s.
        if (++frame % 12 != 0) return;  // five coins a second
        const float z = static_cast<float>(frame);
        FXPoolManager::Instance()->PlayCoinCollectedFX({0.f, -3.5f, z}, {0.f, 1.f, 0.f});
        SoundManager::Instance()->PlaySound(SoundManager::Instance()->soundCurrency, true, 1.f);
        HapticManager::VibrateLight();
    }
};

TEST_F(EngineTest, CollectingCoinsInSteadyFramesMakesNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    TempDataFolder data;
    HapticManager::SetOutput(&countVibration);
    const AudioClip coin("coin", 1000, std::vector<float>(400, 0.f));

    FeedbackTemplates::AssignEffects(GameObject::create("FXPool").addComponent<FXPoolManager>());
    GameObject& sound = GameObject::create("SoundManager");
    sound.addComponent<AudioSource>();
    sound.addComponent<SoundManager>().soundCurrency = {&coin, 0};
    GameObject::create("Collector").addComponent<CoinCollector>();
    // Four seconds bring 20 coins and cover the two-second effect lifetime twice, so the pools
    // stop growing before the count starts.
    step(240, 1.f / 60.f);

    const std::size_t before = allocations::count();
    const int vibrationsBefore = vibrations;
    step(600, 1.f / 60.f);
    // Read before the checks below, so that nothing they allocate is counted.
    const std::size_t made = allocations::count() - before;

    EXPECT_EQ(made, 0u);
    // 600 frames / 12 = 50 coins, which proves that the measured stretch did the work.
    EXPECT_EQ(vibrations - vibrationsBefore, 50);
    // Two seconds at five coins a second keep about ten effects alive; 9 allows for one ending on
    // the last frame.
    EXPECT_GE(FXPoolManager::Instance()->PlayingCoinCollectedFXCount(), 9u);
    // The output is shared by the whole program, so it is put back for later tests.
    HapticManager::SetOutput(nullptr);
}

}  // namespace
