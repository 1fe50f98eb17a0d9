// The stored haptics switch and the pattern each call asks for.

#include "engine/storage/Settings.h"
#include "engine/storage/TempDataFolder.h"
#include "game/world/HapticManager.h"

#include <gtest/gtest.h>

#include <vector>

using engine::HapticPattern;
using engine::Settings;

namespace {

// record is a free function with no test object to write to, so the log lives at namespace scope
// and outlasts each test. SetUp must therefore empty it, or patterns from an earlier test would
// count in the next.
std::vector<HapticPattern> played;
void record(HapticPattern pattern) { played.push_back(pattern); }

class HapticManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        played.clear();
        HapticManager::SetOutput(&record);
    }
    // Detaches the recorder, so that a vibration asked for after the test no longer reaches the
    // log.
    void TearDown() override { HapticManager::SetOutput(nullptr); }

    static void vibrateAll() {
        HapticManager::VibrateLight();
        HapticManager::VibrateHeavy();
        HapticManager::VibrateSuccess();
        HapticManager::VibrateFail();
    }
    TempDataFolder data;
};

TEST_F(HapticManagerTest, FreshInstallVibratesWithTheFourPatterns) {
    EXPECT_TRUE(HapticManager::IsEnabled());
    vibrateAll();
    const std::vector<HapticPattern> expected = {HapticPattern::LightImpact, HapticPattern::HeavyImpact,
                                                 HapticPattern::Success, HapticPattern::Failure};
    EXPECT_EQ(played, expected);
    EXPECT_FALSE(Settings::hasKey("haptics_on"));  // reading stores nothing
}

TEST_F(HapticManagerTest, StoredZeroSilencesEveryCallAndToogleStoresOneThenZero) {
    Settings::setInt("haptics_on", 0);
    EXPECT_FALSE(HapticManager::IsEnabled());
    vibrateAll();
    EXPECT_TRUE(played.empty());

    HapticManager::Toogle();
    Settings::reopen();
    // The fallback of -1 is neither of the two values Toogle writes, so a missing key can't pass
    // for a stored one. Reading after reopen also shows that the 1 outlives the open settings.
    EXPECT_EQ(Settings::getInt("haptics_on", -1), 1);
    HapticManager::VibrateLight();
    EXPECT_EQ(played, std::vector<HapticPattern>{HapticPattern::LightImpact});

    HapticManager::Toogle();
    EXPECT_EQ(Settings::getInt("haptics_on", -1), 0);
    HapticManager::VibrateFail();
    // The one entry is the light impact played while the switch was on; the failure pattern added
    // nothing.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(HapticManagerTest, AnyNonZeroStoredValueMeansOn) {
    for (const int stored : {1, 2, -1}) {
        Settings::setInt("haptics_on", stored);
        EXPECT_TRUE(HapticManager::IsEnabled()) << stored;
    }
    HapticManager::SwitchOff();
    EXPECT_EQ(Settings::getInt("haptics_on", -1), 0);
    HapticManager::SwitchOn();
    EXPECT_EQ(Settings::getInt("haptics_on", -1), 1);
}

}  // namespace
