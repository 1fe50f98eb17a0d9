/*
 * Writes one row's widgets from a LeaderboardSlotInfo and keeps a copy of it in _slotInfo.
 * SetSlotInfo stores the whole struct, then runs the setters for rank, colours and medal, which
 * also serve single changes and keep their own field of the copy in step. MoveSlot shifts the
 * rectangle alone, so the copy holds the position last given to SetSlotInfo. Widgets are tested
 * before use, so a row may lack some.
 */
#include "game/screens/leaderboard/LeaderboardPlayerSlot.h"

#include "game/sdkfacade/Gravlet.h"

#include <fmt/format.h>

using namespace engine;

namespace {
// Rows are rewritten many times a frame while the board climbs fast; a stack
// buffer keeps those writes off the heap.
void writeNumber(Label& label, const char* prefix, int value) {
    char text[24];
    // At most 23 characters are written and `out` points just past the last, so the terminator
    // fits; "#-2147483648" needs only 12.
    const auto end = fmt::format_to_n(text, sizeof text - 1, "{}{}", prefix, value).out;
    *end = '\0';
    label.setText(text);
}
}  // namespace

void LeaderboardPlayerSlot::Initialize() {
    _flagObjectShown = Gravlet::IsIAPEnabled();
    // Switches the whole object, while SetFlag only enables or disables the image on it, so a flag
    // set later does not bring back an icon hidden here.
    if (_flagIcon) _flagIcon->gameObject().setActive(_flagObjectShown);
    ShowValidation(false);
}

RectTransform& LeaderboardPlayerSlot::Rect() const { return static_cast<RectTransform&>(transform()); }

float LeaderboardPlayerSlot::Height() const { return Rect().rect().height; }

void LeaderboardPlayerSlot::SetRank(int rank) {
    _rank = rank;
    _slotInfo.rank = rank;
    if (_rankTxt) writeNumber(*_rankTxt, "#", rank);
}

void LeaderboardPlayerSlot::SetFlag(const SpritePtr& flag) {
    if (!_flagIcon) return;
    _flagIcon->sprite = flag;
    _flagIcon->setEnabled(flag != nullptr);
}

void LeaderboardPlayerSlot::SetSlotInfo(const LeaderboardSlotInfo& slotInfo) {
    _slotInfo = slotInfo;
    Rect().setAnchoredPosition(slotInfo.anchoredPosition);
    SetRank(slotInfo.rank);
    SetFlag(slotInfo.playerInfo.playerFlag);
    if (_playerName) {
        _playerName->gameObject().setActive(true);
        _playerName->setText(slotInfo.playerInfo.playerName);
    }
    // Filling a row is not a rename: the silent setter keeps it from reaching OnPlayerNameChanged
    // and raising nameChanged.
    if (_playerNameInputField) _playerNameInputField->setTextWithoutNotify(slotInfo.playerInfo.playerName);
    SetBackgroundColors(slotInfo.backgroundColors);
    if (_score) {
        writeNumber(*_score, "", slotInfo.score);
        _score->gameObject().setActive(slotInfo.showScore);
    }
    if (_outline) _outline->setActive(slotInfo.showScore);
    SetMedal(slotInfo.medal);
}

void LeaderboardPlayerSlot::SetMedal(const SpritePtr& medal) {
    _slotInfo.medal = medal;
    if (_medal) {
        _medal->gameObject().setActive(medal != nullptr);
        if (medal) _medal->sprite = medal;
    }
    // The medal sits behind the number, so the rank stays readable on medal rows.
    if (_rankTxt && _medal) _rankTxt->gameObject().setActive(true);
}

void LeaderboardPlayerSlot::SetBackgroundColors(const LeaderboardBackgroundColors& colors) {
    _slotInfo.backgroundColors = colors;
    if (_background) _background->color = colors.backgroundColor;
    if (_rankBackground) _rankBackground->color = colors.rankBackgroundColor;
}

void LeaderboardPlayerSlot::UpdateScore(int score) {
    _slotInfo.score = score;
    if (_score) writeNumber(*_score, "", score);
}

void LeaderboardPlayerSlot::MoveSlot(float margin, float direction) {
    RectTransform& r = Rect();
    // With height 100, margin 10 and direction -1, y changes by -110.
    r.setAnchoredPosition(r.anchoredPosition() + glm::vec2(0.f, (Height() + margin) * direction));
}

void LeaderboardPlayerSlot::ShowValidation(bool show) {
    for (const ObjectRef<GameObject>& fx : _fxValidation)
        if (fx) fx->setActive(show);
}

void LeaderboardPlayerSlot::OnPlayerNameChanged(const std::string& newName) {
    // The copy and both texts are updated before the event, so a handler that reads the row finds
    // the new name.
    _slotInfo.playerInfo.playerName = newName;
    if (_playerNameInputField) _playerNameInputField->setTextWithoutNotify(newName);
    if (_playerName) _playerName->setText(newName);
    nameChanged.raise(newName);
}
