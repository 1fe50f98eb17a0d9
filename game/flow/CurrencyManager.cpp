/*
 * Moves the coin balance between static fields and the settings store; here a level's gain joins
 * the balance only in the banking step.
 */
#include "game/flow/CurrencyManager.h"

#include "engine/core/Log.h"
#include "engine/core/SaturatingMath.h"
#include "engine/storage/Settings.h"

namespace {
constexpr const char* kCurrencyKey = "currency";
}

void CurrencyManager::Load() {
    Amount = engine::Settings::getInt(kCurrencyKey, 0);
    if (Amount < 0) {
        engine::Log::warning("CurrencyManager: stored \"{}\" is {}, but a balance cannot be negative; using 0",
                             kCurrencyKey, Amount);
        Amount = 0;
    }
    InLevelGain = 0;
}

void CurrencyManager::Save() { engine::Settings::setInt(kCurrencyKey, Amount); }

void CurrencyManager::ResetGains() { InLevelGain = 0; }

void CurrencyManager::ApplyGainAndSave() {
    Amount = engine::saturatingAdd(Amount, InLevelGain);
    // Cleared so that a second call adds nothing: 100 plus 20 stays 120.
    InLevelGain = 0;
    Save();
}
