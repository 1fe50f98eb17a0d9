#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/leaderboard/LeaderboardData.h"
#include "game/screens/leaderboard/LeaderboardPlayerSlot.h"
#include "game/screens/leaderboard/LeaderboardRankLogic.h"

#include <optional>
#include <string>
#include <vector>

/// The rows of the board: the player's row and the others, top to bottom, with their ranks, names and
/// flags, and the moves of the climb.
class LeaderboardLayoutUI {
public:
    /// Makes the player's row and slotCount − 1 others under `slotParent`.
    LeaderboardLayoutUI(engine::RectTransform& slotParent, const LeaderboardData& leaderboardData,
                        LeaderboardRankLogic& rankLogic);

    /// The rows other than the player's, top to bottom.
    std::vector<engine::ObjectRef<LeaderboardPlayerSlot>> _slots;
    /// The player's row.
    engine::ObjectRef<LeaderboardPlayerSlot> PlayerSlot;
    engine::ObjectRef<engine::RectTransform> _slotParent;
    const LeaderboardData* _leaderboardData;
    LeaderboardPlayerInfo _playerInfo;
    LeaderboardRankLogic* RankLogic;

    /// Before a showing: the player's row back among the rows, focus reset.
    void ResetSlots();
    /// Fills every row for the current rank logic; without `playerInfo` the stored name and no flag.
    void Fill(const std::optional<LeaderboardPlayerInfo>& playerInfo);
    /// Places and writes every row around the player's rank.
    void UpdateSlots();
    /// Scrolls the rows so that row `index` is at the top.
    void Focus(int index);
    /// Height of one row plus the spacing.
    float RowPitch() const;
    /// Moves the bottom row above the top one (rank up) or the top row below the bottom one, with the
    /// next rank and a new name and flag; `playerRank` is the player's, so it is passed over and its
    /// place left free; nothing past the first or last rank.
    void RecycleOne(bool rankUp, int playerRank);
    /// RecycleOne once the player's row stands among the others: only a row from beyond the player's
    /// row goes round, so the rows next to the player stay.
    void RecyclePastPlayer(bool rankUp, int playerRank);
    /// Lays the other rows out without gaps around the player's row, with the player at `rank` and the
    /// rows' ranks following their places: rows above the player's place stay above it, rows below it
    /// stay below, a row on it goes below when `rankUp` and above otherwise. Names and flags are kept.
    void MakeRoom(int rank, bool rankUp);
    /// A random name longer than one character from the pool, or "" with a warning.
    std::string RandomPseudo();
    /// A random flag of the pool, or null.
    engine::SpritePtr RandomFlag() const;

private:
    void SetOther(LeaderboardPlayerSlot& slot, int rank, glm::vec2 position);
    void ShowRank(LeaderboardPlayerSlot& slot, int rank) const;
    /// Where the player's row stands (anchored y under `_slotParent`); it keeps that place on screen
    /// while the climb holds it outside the rows.
    float _playerPlaceY = 0.f;
    std::vector<std::size_t> _pseudoScratch;
};
