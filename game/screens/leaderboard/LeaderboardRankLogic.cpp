/*
 * Turns scores into ranks and works out where one showing starts and ends. Initialize reads the
 * stored rank, derives the step from the curve and fills the public fields; SaveNewRank later
 * writes NewRank under the key GetPlayerRank reads, so the next showing starts there.
 */
#include "game/screens/leaderboard/LeaderboardRankLogic.h"

#include "engine/storage/Settings.h"
#include "engine/tween/Rounding.h"
#include "game/screens/leaderboard/LeaderboardConst.h"

#include <algorithm>

namespace {
// A lower score moves the rank the other way by the same distance, which can carry it past the first
// rank; no row exists beyond either end of the ranking.
int nextRank(int playerRank, bool rankUp, int rankStep) {
    // With rankUp, rank 500 and step 30 give 470, then the result is held within the ranking.
    return std::clamp(rankUp ? playerRank - rankStep : playerRank + rankStep, LeaderboardConst::firstRank,
                      LeaderboardConst::lastRank);
}
}  // namespace

int LeaderboardRankLogic::RankForScore(int score) const {
    // 12.5 becomes 12 and 13.5 becomes 14.
    return engine::roundHalfToEven(_rankData->rankCurve.evaluate(static_cast<float>(score)));
}

int LeaderboardRankLogic::GetPlayerRank() const {
    return engine::Settings::getInt(LeaderboardConst::playerRankLeaderboardKey, _rankData->playerStartRank);
}

int LeaderboardRankLogic::GetRankEarned(int newScore) const { return PlayerRank - RankForScore(newScore); }

void LeaderboardRankLogic::Initialize(int previousScore, int newScore) {
    PreviousScore = previousScore;
    NewScore = newScore;
    RankUp = newScore > previousScore;
    // Must come before GetRankEarned, which subtracts from the PlayerRank field and not from the
    // stored rank.
    PlayerRank = PreviousRank = GetPlayerRank();
    const int earned = GetRankEarned(newScore);
    NewRank = nextRank(PlayerRank, RankUp, earned);
    // Keeps the step before clamping, so it can differ from ClimbLength, which compares the
    // clamped ranks.
    RankStep = earned;
}

int LeaderboardRankLogic::GetNextRank(int previousScore, int newScore) const {
    const int player = GetPlayerRank();
    // Starts from the stored rank, so it works before Initialize and leaves the fields of a
    // running showing alone.
    return GetNextRankFromStep(previousScore, newScore, player - RankForScore(newScore));
}

int LeaderboardRankLogic::GetNextRankFromStep(int previousScore, int newScore, int rankStep) const {
    return nextRank(GetPlayerRank(), newScore > previousScore, rankStep);
}

void LeaderboardRankLogic::SaveNewRank() const {
    engine::Settings::setInt(LeaderboardConst::playerRankLeaderboardKey, NewRank);
}

LeaderboardBackgroundColors LeaderboardRankLogic::ColorsFor(int rank, bool isPlayer) const {
    // The first entry whose ranges hold the rank wins, so list order matters where ranges overlap.
    for (const LeaderboardRankColorData& entry : _rankData->colorData)
        if (LeaderboardRankInRanges(entry.rankRanges, rank))
            return isPlayer ? LeaderboardBackgroundColors{entry.playerBackgroundColor, entry.playerRankBackgroundColor}
                            : LeaderboardBackgroundColors{entry.backgroundColor, entry.rankBackgroundColor};
    return {};
}

engine::SpritePtr LeaderboardRankLogic::MedalFor(int rank) const {
    for (const LeaderboardMedalData& entry : _rankData->medalData)
        if (LeaderboardRankInRanges(entry._ranges, rank)) return entry._medalSprite;
    return nullptr;
}
