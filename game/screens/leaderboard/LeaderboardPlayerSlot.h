#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/leaderboard/LeaderboardData.h"

#include <string>
#include <vector>

/// One row of the leaderboard: rank, flag, name, score, colours and medal.
class LeaderboardPlayerSlot : public engine::Component {
public:
    engine::ObjectRef<engine::Label> _rankTxt;
    engine::ObjectRef<engine::Label> _playerName;
    engine::ObjectRef<engine::Label> _score;
    engine::ObjectRef<engine::Image> _background;
    engine::ObjectRef<engine::Image> _rankBackground;
    engine::ObjectRef<engine::Image> _medal;
    engine::ObjectRef<engine::Image> _flagIcon;
    /// Marks the player's row.
    engine::ObjectRef<engine::GameObject> _outline;
    /// Shown when the player reaches the new rank.
    std::vector<engine::ObjectRef<engine::GameObject>> _fxValidation;
    /// Lets the player rename themselves (player's row only).
    engine::ObjectRef<engine::InputField> _playerNameInputField;
    int _rank = 0;
    LeaderboardSlotInfo _slotInfo;
    /// Raised with the new name when the player renames themselves.
    engine::Event<const std::string&> nameChanged;

    /// First set-up of a row: the flag shows only where purchases are enabled, effects hidden.
    void Initialize();
    /// Writes "#<rank>".
    void SetRank(int rank);
    /// Shows everything of `slotInfo`.
    void SetSlotInfo(const LeaderboardSlotInfo& slotInfo);
    /// Shows `medal`, or hides the medal without one.
    void SetMedal(const engine::SpritePtr& medal);
    /// Sets the two background colours.
    void SetBackgroundColors(const LeaderboardBackgroundColors& colors);
    /// Writes the score.
    void UpdateScore(int score);
    /// Moves the row by (height + margin) × direction along y.
    void MoveSlot(float margin, float direction);
    /// Shows or hides the validation effects.
    void ShowValidation(bool show);
    /// The name input's change handler: stores the name and raises nameChanged.
    void OnPlayerNameChanged(const std::string& newName);
    /// Height of the row's rectangle.
    float Height() const;
    /// The row's rectangle.
    engine::RectTransform& Rect() const;

private:
    void SetFlag(const engine::SpritePtr& flag);
    bool _flagObjectShown = true;
};
