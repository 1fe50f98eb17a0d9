/*
 * Keeps a small fixed set of rows looking like a long ranking by reusing them. The player's row is
 * held apart in PlayerSlot, while _slots holds the others ordered from top to bottom, an order the
 * recycling and MakeRoom depend on. A showing calls ResetSlots and then Fill; during the climb
 * RecycleOne carries a row from one end to the other, and MakeRoom finally numbers the rows around
 * the new rank. _playerPlaceY, set when the rows are filled, marks the player's place even after
 * the player's row has moved to another parent.
 */
#include "game/screens/leaderboard/LeaderboardLayoutUI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "game/screens/leaderboard/LeaderboardConst.h"

#include <algorithm>

using namespace engine;

LeaderboardLayoutUI::LeaderboardLayoutUI(RectTransform& slotParent, const LeaderboardData& leaderboardData,
                                         LeaderboardRankLogic& rankLogic)
    : _slotParent(slotParent), _leaderboardData(&leaderboardData), RankLogic(&rankLogic) {
    // Returning here leaves PlayerSlot null and _slots empty, which the methods below test for.
    if (!leaderboardData.slotTemplate) {
        Log::error("LeaderboardLayoutUI: no row template in the scene");
        return;
    }
    auto make = [&]() -> LeaderboardPlayerSlot* {
        LeaderboardPlayerSlot* slot = Instantiate(leaderboardData.slotTemplate, &slotParent);
        if (slot) slot->Initialize();
        return slot;
    };
    LeaderboardPlayerSlot* player = make();
    if (!player) return;
    PlayerSlot = player;
    // Subscribed for the player's row only, so names given to other rows never overwrite the
    // stored one.
    player->nameChanged.subscribe(
        [](const std::string& name) { Settings::setString(LeaderboardConst::playerNameLeaderboardKey, name); });
    // Starts at 1 because the player's row counts towards slotCount: 9 gives the player and 8
    // others.
    for (int i = 1; i < leaderboardData.slotCount; ++i)
        if (LeaderboardPlayerSlot* other = make()) {
            if (other->_playerNameInputField) other->_playerNameInputField->setInteractable(false);
            _slots.emplace_back(other);
        }
    const float grow = (player->Height() + leaderboardData.spacing) * static_cast<float>(leaderboardData.slotCount);
    // Adds to the present size, so it must run once per parent. Rows 100 high with a gap of 10 add
    // 990 for 9 rows.
    slotParent.setSizeDelta(slotParent.sizeDelta() + glm::vec2(0.f, grow));
}

float LeaderboardLayoutUI::RowPitch() const {
    const LeaderboardPlayerSlot* player = PlayerSlot.get();
    return (player ? player->Height() : 0.f) + _leaderboardData->spacing;
}

void LeaderboardLayoutUI::ResetSlots() {
    LeaderboardPlayerSlot* player = PlayerSlot.get();
    if (!player || !_slotParent) return;
    // Reads the rank left from the previous showing, so it must precede Fill, which sets the
    // position anew.
    Focus(player->_rank >= _leaderboardData->playerSlotIndex ? 1 : 0);
    player->transform().setParent(_slotParent.get(), false);
    player->transform().setAsLastSibling();
    player->transform().setLocalScale(glm::vec3(1.f));
    player->ShowValidation(false);
}

void LeaderboardLayoutUI::Fill(const std::optional<LeaderboardPlayerInfo>& playerInfo) {
    const std::string stored =
        Settings::getString(LeaderboardConst::playerNameLeaderboardKey, LeaderboardConst::defaultPlayerName);
    // Without player info the row has no flag and the stored name; an empty name keeps the given
    // flag with the stored name; a given name is used and stored for later showings.
    if (!playerInfo) {
        _playerInfo = {nullptr, stored};
    } else if (playerInfo->playerName.empty()) {
        _playerInfo = {playerInfo->playerFlag, stored};
    } else {
        _playerInfo = *playerInfo;
        Settings::setString(LeaderboardConst::playerNameLeaderboardKey, _playerInfo.playerName);
    }
    UpdateSlots();
    const LeaderboardPlayerSlot* player = PlayerSlot.get();
    Focus(player && player->_rank < _leaderboardData->playerSlotIndex ? 2 : 1);
}

// Draws a new flag and name on every call, so a recycled row appears as another player.
void LeaderboardLayoutUI::SetOther(LeaderboardPlayerSlot& slot, int rank, glm::vec2 position) {
    LeaderboardSlotInfo info;
    info.anchoredPosition = position;
    info.rank = rank;
    info.playerInfo = {RandomFlag(), RandomPseudo()};
    info.backgroundColors = RankLogic->ColorsFor(rank, false);
    info.medal = RankLogic->MedalFor(rank);
    info.showScore = false;
    slot.SetSlotInfo(info);
}

void LeaderboardLayoutUI::UpdateSlots() {
    LeaderboardPlayerSlot* player = PlayerSlot.get();
    if (!player) return;
    const int rank = RankLogic->PlayerRank;
    // Rank 3 puts the player in the first row, with 4 to 11 below. Rank 5000 puts the player at
    // index 5, with 4995 to 4999 above and 5001 to 5003 below.
    const int offset = rank < _leaderboardData->playerSlotIndex ? 0 : _leaderboardData->playerSlotIndex;
    const float pitch = RowPitch();
    std::size_t next = 0;
    for (int i = 0; i < _leaderboardData->slotCount; ++i) {
        const glm::vec2 position{0.f, -pitch * static_cast<float>(i)};
        if (i == offset) {
            // Remembered in the coordinates of the rows' parent, against which MakeRoom and
            // RecyclePastPlayer measure.
            _playerPlaceY = position.y;
            LeaderboardSlotInfo info;
            info.anchoredPosition = position;
            info.rank = rank;
            info.playerInfo = _playerInfo;
            info.score = RankLogic->PreviousScore;
            info.showScore = true;
            info.backgroundColors = RankLogic->ColorsFor(rank, true);
            info.medal = RankLogic->MedalFor(rank);
            player->SetSlotInfo(info);
            continue;
        }
        // Some rows may have failed to be made; the loop goes on because the player's place may
        // still lie ahead.
        if (next >= _slots.size()) continue;
        if (LeaderboardPlayerSlot* slot = _slots[next++].get()) SetOther(*slot, rank + i - offset, position);
    }
}

void LeaderboardLayoutUI::Focus(int index) {
    if (!_slotParent) return;
    RectTransform& parent = *_slotParent;
    // A higher index shifts the whole column further down: at a pitch of 110, index 2 gives y
    // -220.
    parent.setAnchoredPosition({parent.anchoredPosition().x, -RowPitch() * static_cast<float>(index)});
}

void LeaderboardLayoutUI::RecycleOne(bool rankUp, int playerRank) {
    if (_slots.empty()) return;
    LeaderboardPlayerSlot* top = _slots.front().get();
    LeaderboardPlayerSlot* bottom = _slots.back().get();
    if (!top || !bottom) return;
    const float pitch = RowPitch();
    // The player's rank has its own place in the column: while the player's row has not moved yet that
    // is the gap it left, afterwards the player's row itself. Only the rows climbing from the first
    // places reach it.
    if (rankUp) {
        // With the top row at 4995, the bottom row becomes 4994 one pitch above it. With the
        // player at 3 and the top row at 4, rank 3 is skipped and the row becomes 2, two pitches
        // up.
        int rank = top->_rank - 1;
        float above = pitch;
        if (rank == playerRank) {
            --rank;
            above += pitch;
        }
        if (rank < LeaderboardConst::firstRank) return;
        SetOther(*bottom, rank, top->Rect().anchoredPosition() + glm::vec2(0.f, above));
        // Brings the moved row to the front, so that front and back remain the top and bottom
        // rows.
        std::rotate(_slots.begin(), _slots.end() - 1, _slots.end());
    } else {
        int rank = bottom->_rank + 1;
        float below = pitch;
        if (rank == playerRank) {
            ++rank;
            below += pitch;
        }
        if (rank > LeaderboardConst::lastRank) return;
        SetOther(*top, rank, bottom->Rect().anchoredPosition() - glm::vec2(0.f, below));
        std::rotate(_slots.begin(), _slots.begin() + 1, _slots.end());
    }
}

// Moves one more row to the side being climbed towards, if the trailing end row still lies more
// than half a row beyond the player's place.
void LeaderboardLayoutUI::RecyclePastPlayer(bool rankUp, int playerRank) {
    if (_slots.empty()) return;
    const LeaderboardPlayerSlot* far = (rankUp ? _slots.back() : _slots.front()).get();
    if (!far) return;
    const float fromPlayer = far->Rect().anchoredPosition().y - _playerPlaceY;
    const float halfRow = RowPitch() * 0.5f;
    if (rankUp ? fromPlayer < -halfRow : fromPlayer > halfRow) RecycleOne(rankUp, playerRank);
}

void LeaderboardLayoutUI::MakeRoom(int rank, bool rankUp) {
    const int count = static_cast<int>(_slots.size());
    if (count == 0) return;
    const float pitch = RowPitch();
    int above = 0;
    for (const ObjectRef<LeaderboardPlayerSlot>& slot : _slots)
        if (const LeaderboardPlayerSlot* row = slot.get()) {
            const float places = (row->Rect().anchoredPosition().y - _playerPlaceY) / pitch;
            // A row standing on the player's place must yield: climbing up it goes below, climbing
            // down it counts as above. The half-row margins absorb small position errors.
            above += places > 0.5f || (!rankUp && places > -0.5f);
        }
    // No row above the first rank or below the last one.
    const int most = std::min(count, rank - LeaderboardConst::firstRank);
    // At rank 99998 only two rows fit below, so 8 rows need at least 6 above. The outer min keeps
    // the lower bound from exceeding the upper one, which std::clamp requires.
    const int least = std::min(most, std::max(0, count - (LeaderboardConst::lastRank - rank)));
    above = std::clamp(above, least, most);
    for (int i = 0; i < count; ++i) {
        LeaderboardPlayerSlot* row = _slots[static_cast<std::size_t>(i)].get();
        if (!row) continue;
        // Skips place 0, which is the player's. With rank 4000 and 5 rows above, index 0 gives
        // place -5 and rank 3995, and index 5 gives place 1 and rank 4001.
        const int place = i < above ? i - above : i - above + 1;  // from the player's row, downwards
        RectTransform& rect = row->Rect();
        rect.setAnchoredPosition({rect.anchoredPosition().x, _playerPlaceY - pitch * static_cast<float>(place)});
        ShowRank(*row, rank + place);
    }
}

// Leaves name and flag alone, so a row keeps its identity while being renumbered.
void LeaderboardLayoutUI::ShowRank(LeaderboardPlayerSlot& slot, int rank) const {
    slot.SetRank(rank);
    slot.SetBackgroundColors(RankLogic->ColorsFor(rank, false));
    slot.SetMedal(RankLogic->MedalFor(rank));
}

std::string LeaderboardLayoutUI::RandomPseudo() {
    constexpr int minLength = 1;
    const std::vector<std::string>& pool = _leaderboardData->pseudoPool;
    if (pool.empty()) return {};
    // Drawing indices without replacement is the same draw as taking names out of a copy of the pool,
    // without copying the pool on every recycled row.
    _pseudoScratch.resize(pool.size());
    // Refilled on each call, because the draws below overwrite entries.
    for (std::size_t i = 0; i < pool.size(); ++i) _pseudoScratch[i] = i;
    std::size_t left = pool.size();
    while (left > 0) {
        const auto pick = static_cast<std::size_t>(Random::range(0, static_cast<int>(left)));
        const std::string& name = pool[_pseudoScratch[pick]];
        if (static_cast<int>(name.size()) > minLength) return name;
        // Drops a rejected index by moving the last live one into its place, so the loop ends
        // after at most one draw per name. With three names and index 0 rejected, the next draw is
        // between 2 and 1.
        _pseudoScratch[pick] = _pseudoScratch[--left];
    }
    Log::warning("No string selection found with min:{} max:{} return empty", minLength, -1);
    return {};
}

// An empty pool gives a null flag; otherwise flags may repeat between rows.
SpritePtr LeaderboardLayoutUI::RandomFlag() const {
    const std::vector<SpritePtr>& pool = _leaderboardData->flagPool;
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(Random::range(0, static_cast<int>(pool.size())))];
}
