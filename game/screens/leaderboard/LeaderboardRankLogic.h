#pragma once

#include "game/screens/leaderboard/LeaderboardData.h"

#include <cstdlib>

/// The simulated ranking: ranks from scores through the rank curve, the stored rank and the climb of
/// one showing.
class LeaderboardRankLogic {
public:
    explicit LeaderboardRankLogic(const LeaderboardRankData& rankData) : _rankData(&rankData) {}

    int PlayerRank = 0;
    int PreviousRank = 0;
    int NewRank = 0;
    int RankStep = 0;
    int PreviousScore = 0;
    int NewScore = 0;
    bool RankUp = false;

    /// The rank curve at `score`, to the nearest whole number (halves to even).
    int RankForScore(int score) const;
    /// The stored rank, or the start rank before the first showing.
    int GetPlayerRank() const;
    /// Ranks between the player's rank and the rank of `newScore`.
    int GetRankEarned(int newScore) const;
    /// Sets up one showing from `previousScore` to `newScore`; the new rank stays within the ranking.
    void Initialize(int previousScore, int newScore);
    /// The rank Initialize would reach, without storing anything.
    int GetNextRank(int previousScore, int newScore) const;
    /// The same with a given step.
    int GetNextRankFromStep(int previousScore, int newScore, int rankStep) const;
    /// Ranks between PreviousRank and NewRank: the rows the climb scrolls past the player's.
    int ClimbLength() const { return std::abs(NewRank - PreviousRank); }
    /// Whether NewRank is nearer the first rank than PreviousRank (the rows scroll down).
    bool ClimbsUp() const { return NewRank < PreviousRank; }
    /// Stores NewRank.
    void SaveNewRank() const;
    /// Background colours of a row at `rank`; fully transparent black when no range holds it.
    LeaderboardBackgroundColors ColorsFor(int rank, bool isPlayer) const;
    /// The medal of `rank`, or null.
    engine::SpritePtr MedalFor(int rank) const;

private:
    const LeaderboardRankData* _rankData;
};
