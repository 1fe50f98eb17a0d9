#pragma once

#include <cstdint>

/// The player's score: a stored total that only grows, and the gains of the level being played, which are
/// banked into the total when a level is won and dropped otherwise. Plain static data, main thread only;
/// other game code reads and writes the fields directly.
struct ScoreManager {
    /// Stored total score (key "score").
    static inline std::int32_t Base = 0;
    /// Points of the current level: one per obstacle passed, then multiplied by the finish gate.
    static inline std::int32_t InLevelGain = 0;
    /// Points earned from the level's coins, set by the win screen.
    static inline std::int32_t CoinScore = 0;
    /// Extra points of the end-of-level rewarded-video bonus, set by the win screen.
    static inline std::int32_t EndLevelBonus = 0;

    /// Re-reads the stored total (0 when absent) and clears the gains; called when the game scene is built.
    static void Load();
    /// Stores `Base` under "score".
    static void Save();
    /// Drops the level's gains without saving (a failed or skipped level).
    static void ResetGains();
    /// Adds the three gains to `Base` (saturating), clears them and saves; a second call adds nothing.
    static void ApplyGainAndSave();
};
