/*
 * Bounds the ranking at both ends and fixes the settings keys and fallback under which the
 * player's rank and name persist.
 */
#pragma once

/// Fixed values of the leaderboard.
namespace LeaderboardConst {
inline constexpr int firstRank = 1;
inline constexpr int lastRank = 100000;
inline constexpr const char* playerRankLeaderboardKey = "LeaderboardPlayerRank";
inline constexpr const char* playerNameLeaderboardKey = "LeaderboardPlayerName";
inline constexpr const char* defaultPlayerName = "YOU";
}  // namespace LeaderboardConst
