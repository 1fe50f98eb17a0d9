/*
 * Forwards the lid-open signal to the linked chest, if it still exists.
 */
#include "game/chestroom/ChestAnimationTrigger.h"

#include "game/chestroom/Chest.h"

namespace Pelkin::Meta::RVModules {

void ChestAnimationTrigger::ChestOpened() {
    if (Chest* c = chest.get()) c->ChestOpened();
}

}  // namespace Pelkin::Meta::RVModules
