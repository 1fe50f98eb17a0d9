/*
 * Keeps one list of chests that is reused on later visits, and walks it to reset, query or quiet
 * them, passing over references whose chest is gone.
 */
#include "game/chestroom/ChestArea.h"

#include "game/chestroom/Chest.h"

namespace Pelkin::Meta::RVModules {

void ChestArea::FillGrid(int numberOfChests, ChestRoomView& view) {
    engine::Transform* grid = chestGrid.get();
    if (!grid) grid = &transform();
    while (static_cast<int>(chests.size()) < numberOfChests) {
        Chest* chest = engine::Instantiate(chestTemplate, grid);
        // Without this exit a template that yields nothing would loop forever, since the list
        // stops growing.
        if (!chest) break;
        chests.emplace_back(chest);
    }
    float delay = 0.f;
    for (const engine::ObjectRef<Chest>& ref : chests) {
        if (Chest* chest = ref.get()) chest->SetUp(delay, view);
        // Advances for a missing chest too; nine chests get 0 to 0.8 s.
        delay += 0.1f;
    }
}

bool ChestArea::IsChestAvailable() const {
    for (const engine::ObjectRef<Chest>& ref : chests)
        if (const Chest* chest = ref.get(); chest && !chest->isOpen) return true;
    return false;
}

void ChestArea::Clean() {
    for (const engine::ObjectRef<Chest>& ref : chests)
        if (Chest* chest = ref.get()) chest->Clean();
}

}  // namespace Pelkin::Meta::RVModules
