/*
 * Takes one chest from closed to revealed. A tap reaches OnClick, which marks the chest open and
 * asks the room view to spend a key; OpenChest starts the animation, whose lid-open moment comes
 * back as ChestOpened, and there the view acts before the content is shown.
 */
#include "game/chestroom/Chest.h"

#include "engine/core/GameObject.h"
#include "game/chestroom/ChestHidder.h"
#include "game/chestroom/ChestRoomView.h"
#include "game/chestroom/ChestVisual.h"
#include "game/chestroom/KeyArea.h"

namespace Pelkin::Meta::RVModules {

void Chest::SetUp(float delay, ChestRoomView& view) {
    if (!_chestRoomView.get()) _chestRoomView = &view;
    if (!_button.get()) _button = getComponent<engine::Button>();
    if (engine::Button* button = _button.get()) {
        // Chests are reused between visits: without the clearing, one left unopened would keep its
        // old handler and gain a second.
        button->onClick.clear();
        _clickId = button->onClick.add([this] { OnClick(); });
    }
    if (ChestVisual* visual = chestVisual.get()) visual->SetUp(delay);
    isOpen = false;
}

void Chest::OnClick() {
    if (isOpen) return;
    ChestRoomView* view = _chestRoomView.get();
    if (!view) return;
    KeyArea* keys = view->keyArea.get();
    if (!keys || !keys->IsAKeyAvailable()) return;
    // Set before the view is called, so a second tap returns above and spends no second key.
    isOpen = true;
    view->UseAKey(*this);
}

void Chest::OpenChest() {
    if (engine::Button* button = _button.get()) button->onClick.remove(_clickId);
    if (ChestVisual* visual = chestVisual.get()) visual->Open();
}

void Chest::ChestOpened() {
    ChestRoomView* view = _chestRoomView.get();
    if (!view) return;
    view->OpenChest(*this);
    if (_content) ShowContent(*_content);
}

void Chest::ShowContent(const RewardInfo& reward) {
    const engine::Template<ChestHidder>& reveal = reward.amount < 2 ? chestHidderBig : chestHidderText;
    ChestHidder* hidder = engine::Instantiate(reveal, &transform());
    if (!hidder) return;
    _chestHidder = hidder;
    hidder->Set(reward);
    hidder->Open();
}

void Chest::Clean() {
    if (ChestVisual* visual = chestVisual.get()) visual->Clean();
}

}  // namespace Pelkin::Meta::RVModules
