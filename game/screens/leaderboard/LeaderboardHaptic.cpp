/*
 * Forwards the board's light and heavy vibrations to the static functions of HapticManager.
 */
#include "game/screens/leaderboard/LeaderboardHaptic.h"

#include "game/world/HapticManager.h"

void LeaderboardHaptic::VibrateLight() const { HapticManager::VibrateLight(); }

void LeaderboardHaptic::VibrateHeavy() const { HapticManager::VibrateHeavy(); }
