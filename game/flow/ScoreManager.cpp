/*
 * Keeps the banked total in settings, while a level's gains live only in memory until
 * ApplyGainAndSave folds them in.
 */
#include "game/flow/ScoreManager.h"

#include "engine/core/Log.h"
#include "engine/core/SaturatingMath.h"
#include "engine/storage/Settings.h"

namespace {
constexpr const char* kScoreKey = "score";
}

void ScoreManager::Load() {
    Base = engine::Settings::getInt(kScoreKey, 0);
    if (Base < 0) {
        engine::Log::warning("ScoreManager: stored \"{}\" is {}, but a score cannot be negative; using 0", kScoreKey,
                             Base);
        Base = 0;
    }
    CoinScore = 0;
    EndLevelBonus = 0;
    InLevelGain = 0;
}

void ScoreManager::Save() { engine::Settings::setInt(kScoreKey, Base); }

void ScoreManager::ResetGains() {
    CoinScore = 0;
    EndLevelBonus = 0;
    InLevelGain = 0;
}

void ScoreManager::ApplyGainAndSave() {
    using engine::saturatingAdd;
    // Saturating at each step keeps a total near the int32 maximum from wrapping to a negative
    // value, which Load would replace with 0.
    Base = saturatingAdd(saturatingAdd(saturatingAdd(Base, InLevelGain), CoinScore), EndLevelBonus);
    ResetGains();
    Save();
}
