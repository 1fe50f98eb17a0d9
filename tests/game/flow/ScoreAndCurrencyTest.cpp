/*
 * Exercises the way score and currency gains become stored totals. Gains are set directly on the
 * static manager fields, ApplyGainAndSave adds them to the totals, and the result is read back
 * from the settings or through a fresh Load. The cases cover a win, a fail, unusable stored values
 * and totals at the top of the int range.
 */
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDataFolder.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::Settings;

class ScoreAndCurrency : public ::testing::Test {
protected:
    // The fixture's data member is constructed before this runs. The managers' fields are static
    // and outlive a test, so loading here replaces totals left by the test before.
    void SetUp() override {
        ScoreManager::Load();
        CurrencyManager::Load();
    }
    TempDataFolder data;
};

TEST_F(ScoreAndCurrency, FirstStartHasNothing) {
    EXPECT_EQ(ScoreManager::Base, 0);
    EXPECT_EQ(CurrencyManager::Amount, 0);
    EXPECT_FALSE(Settings::hasKey("score"));
    EXPECT_FALSE(Settings::hasKey("currency"));
}

TEST_F(ScoreAndCurrency, WinBanksEveryGainOnceAndStoresTheTotals) {
    Settings::setInt("score", 1000);
    Settings::setInt("currency", 7);
    ScoreManager::Load();
    CurrencyManager::Load();
    ScoreManager::InLevelGain = 81;
    ScoreManager::CoinScore = 40;
    ScoreManager::EndLevelBonus = 0;
    CurrencyManager::InLevelGain = 12;

    ScoreManager::ApplyGainAndSave();
    CurrencyManager::ApplyGainAndSave();
    ScoreManager::ApplyGainAndSave();  // gains are zero now: nothing more is added
    CurrencyManager::ApplyGainAndSave();

    // Score is 1000 + 81 + 40 + 0 = 1121 and currency 7 + 12 = 19. A second banking of the same
    // gains would give 1242 and 31.
    Settings::reopen();
    EXPECT_EQ(Settings::getInt("score"), 1121);
    EXPECT_EQ(Settings::getInt("currency"), 19);
    ScoreManager::Load();
    CurrencyManager::Load();
    EXPECT_EQ(ScoreManager::Base, 1121);
    EXPECT_EQ(CurrencyManager::Amount, 19);
    EXPECT_EQ(ScoreManager::InLevelGain + ScoreManager::CoinScore + ScoreManager::EndLevelBonus, 0);
}

TEST_F(ScoreAndCurrency, FailDropsTheGainsAndKeepsTheStoredTotals) {
    Settings::setInt("score", 50);
    Settings::setInt("currency", 5);
    ScoreManager::Load();
    CurrencyManager::Load();
    ScoreManager::InLevelGain = 10;
    CurrencyManager::InLevelGain = 3;

    ScoreManager::ResetGains();
    CurrencyManager::ResetGains();
    ScoreManager::ApplyGainAndSave();
    CurrencyManager::ApplyGainAndSave();

    EXPECT_EQ(Settings::getInt("score"), 50);
    EXPECT_EQ(Settings::getInt("currency"), 5);
}

// A negative total cannot be earned: read as one, the next win would save a debt (-100 + 30 saved as -70).
TEST_F(ScoreAndCurrency, ImpossibleStoredTotalsStartFromZeroWithAWarning) {
    struct Case {
        const char* key;
        int stored;
    };
    for (const Case c : {Case{"score", -100}, Case{"score", INT_MIN}, Case{"currency", -100}, Case{"currency", -1}}) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
        // Each case ends with 30 stored for both totals. Left in place, that score would make the
        // currency cases load a Base of 30 instead of 0.
        Settings::deleteAll();
        Settings::setInt(c.key, c.stored);
        engine::LogCapture log;
        ScoreManager::Load();
        CurrencyManager::Load();
        EXPECT_EQ(ScoreManager::Base, 0);
        EXPECT_EQ(CurrencyManager::Amount, 0);
        EXPECT_EQ(log.count(engine::LogLevel::Warning, std::string("\"") + c.key + "\""), 1);
        // One line in all: the manager whose key is absent must start from zero silently.
        EXPECT_EQ(log.lines().size(), 1u);

        ScoreManager::InLevelGain = 30;
        CurrencyManager::InLevelGain = 30;
        ScoreManager::ApplyGainAndSave();
        CurrencyManager::ApplyGainAndSave();
        EXPECT_EQ(Settings::getInt(c.key), 30);
    }
}

TEST_F(ScoreAndCurrency, TotalsSaturateInsteadOfWrapping) {
    // The total passes the limit partway through the sum: INT_MAX - 5 + 4 still fits, the next 4
    // does not. Signed overflow is undefined in C++, so the cap has to come before the addition
    // overflows.
    ScoreManager::Base = INT_MAX - 5;
    ScoreManager::InLevelGain = 4;
    ScoreManager::CoinScore = 4;
    ScoreManager::EndLevelBonus = INT_MAX;
    CurrencyManager::Amount = INT_MAX;
    CurrencyManager::InLevelGain = 1;

    ScoreManager::ApplyGainAndSave();
    CurrencyManager::ApplyGainAndSave();

    EXPECT_EQ(Settings::getInt("score"), INT_MAX);
    EXPECT_EQ(Settings::getInt("currency"), INT_MAX);
}

}  // namespace
