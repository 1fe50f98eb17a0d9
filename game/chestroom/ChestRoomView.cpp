/*
 * Runs one visit to the chest room. OnOpen fills the grid, the best-reward picture and the keys;
 * UseAKey then trades a key for an opened chest, OpenChest gives a chest its reward and pays it
 * out, and OnChestOpened chooses between playing on, showing the offer and closing the room. The
 * grid, the keys and the panel are looked up at each use, and a step whose part is absent is
 * skipped.
 */
#include "game/chestroom/ChestRoomView.h"

#include "game/chestroom/BestRewardArea.h"
#include "game/chestroom/Chest.h"
#include "game/chestroom/ChestArea.h"
#include "game/chestroom/ChestRoomAdapter.h"
#include "game/chestroom/KeyArea.h"
#include "game/world/HapticManager.h"

namespace Pelkin::Meta::RVModules {

void ChestRoomView::OnOpen() {
    _lastChestHasOpened = false;
    if (ChestArea* area = chestArea.get()) area->FillGrid(chestsMax, *this);
    if (BestRewardArea* best = bestRewardArea.get())
        if (ChestRoomAdapter* panel = ChestRoomAdapter::Instance())
            best->SetUp(panel->BestReward().sprite, glm::vec4(1.f));
    FillUpKeys();
}

void ChestRoomView::FillUpKeys() {
    if (KeyArea* keys = keyArea.get()) keys->SetKeys(keysMax);
}

void ChestRoomView::UseAKey(Chest& chest) {
    KeyArea* keys = keyArea.get();
    if (keys && keys->UseAKey()) chest.OpenChest();
}

void ChestRoomView::OpenChest(Chest& chest) {
    currentChest = &chest;
    if (ChestRoomAdapter* panel = ChestRoomAdapter::Instance()) chest.SetContent(panel->NextReward());
    PlayCollect();
}

void ChestRoomView::PlayCollect() {
    HapticManager::VibrateLight();
    if (ChestRoomAdapter* panel = ChestRoomAdapter::Instance()) [[maybe_unused]]
        auto collecting = panel->CollectReward();
    ChestRoomAdapter::PlaySound(chestOpenSound);
}

engine::Task<> ChestRoomView::OnChestOpened() {
    ChestArea* area = chestArea.get();
    if (!area) co_return;
    if (area->IsChestAvailable()) {
        KeyArea* keys = keyArea.get();
        // Chests are still left here. With a key in hand the player simply goes on; a missing key
        // row counts as having no key.
        if (!keys || !keys->IsAKeyAvailable())
            if (ChestRoomAdapter* panel = ChestRoomAdapter::Instance()) [[maybe_unused]]
                auto offer = panel->ShowButtons();
        co_return;
    }
    if (_lastChestHasOpened) co_return;
    // Set before the wait, so a second call during that second returns above instead of closing
    // the room twice. OnOpen clears it for the next visit.
    _lastChestHasOpened = true;
    _cancellationTokenSource.emplace();
    // The view can be destroyed during the wait. This reference lives in the coroutine itself, so
    // it can still be tested afterwards, before any member is read.
    const engine::ObjectRef<ChestRoomView> self(this);
    co_await engine::delayRealtime(1.f, _cancellationTokenSource->token());
    if (!self.get()) co_return;
    if (ChestArea* chests = chestArea.get()) chests->Clean();
    if (ChestRoomAdapter* panel = ChestRoomAdapter::Instance()) panel->Hide();
}

void ChestRoomView::OnDestroy() {
    // There is no source until the last chest has opened.
    if (_cancellationTokenSource) _cancellationTokenSource->cancel();
    if (ChestArea* area = chestArea.get()) area->Clean();
    if (KeyArea* keys = keyArea.get()) keys->Dispose();
    bestRewardArea = nullptr;
}

}  // namespace Pelkin::Meta::RVModules
