#pragma once

#include <cstdint>

/// The player's coins: a stored balance and the coins collected in the level being played, banked on a win
/// and dropped otherwise. Plain static data, main thread only; the shop and the chest room change `Amount`
/// and call Save() at once.
struct CurrencyManager {
    /// Coins owned (key "currency").
    static inline std::int32_t Amount = 0;
    /// Coins collected in the current level.
    static inline std::int32_t InLevelGain = 0;

    /// Re-reads the stored balance (0 when absent, and 0 with a warning when negative) and clears the gain;
    /// called when the game scene is built.
    static void Load();
    /// Stores `Amount` under "currency".
    static void Save();
    /// Drops the level's gain without saving.
    static void ResetGains();
    /// Adds the gain to `Amount` (saturating), clears it and saves.
    static void ApplyGainAndSave();
};
