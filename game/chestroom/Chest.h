#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/chestroom/RewardInfo.h"

#include <optional>

namespace Pelkin::Meta::RVModules {

class ChestHidder;
class ChestRoomView;
class ChestVisual;

/// One chest of the room: a tap spends a room key and opens it; the open lid reveals its reward.
class Chest : public engine::Component {
public:
    /// Opened in this visit.
    bool isOpen = false;
    /// Plays show, wiggle and open.
    engine::ObjectRef<ChestVisual> chestVisual;
    /// Reveal of amounts below 2 (a picture).
    engine::Template<ChestHidder> chestHidderBig;
    /// Reveal of the other amounts (a picture and the number).
    engine::Template<ChestHidder> chestHidderText;

    /// Closes the chest for a new visit; its wiggle starts after `delay` seconds.
    void SetUp(float delay, ChestRoomView& view);
    /// Tap: opens the chest when it is closed and a room key is left.
    void OnClick();
    /// Takes the chest out of play and starts the opening.
    void OpenChest();
    /// The lid is open: the view hands out the reward, then it is revealed.
    void ChestOpened();
    /// Shows `reward` over the chest.
    void ShowContent(const RewardInfo& reward);
    /// Stops the idle wiggle.
    void Clean();

    /// Gives the chest the reward it reveals.
    void SetContent(std::optional<RewardInfo> reward) { _content = std::move(reward); }
    /// The reward the chest opened on, if any.
    const std::optional<RewardInfo>& Content() const { return _content; }
    /// The reveal made last.
    ChestHidder* LastReveal() const { return _chestHidder.get(); }

private:
    engine::ObjectRef<ChestHidder> _chestHidder;
    engine::ObjectRef<engine::Button> _button;
    engine::ObjectRef<ChestRoomView> _chestRoomView;
    std::optional<RewardInfo> _content;
    int _clickId = 0;
};

}  // namespace Pelkin::Meta::RVModules
