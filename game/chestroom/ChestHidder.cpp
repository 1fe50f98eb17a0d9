/*
 * Fills a reward reveal and triggers its animation; unlinked parts are skipped, so one class
 * serves reveals with and without a number.
 */
#include "game/chestroom/ChestHidder.h"

#include <string>

namespace Pelkin::Meta::RVModules {

void ChestHidder::Set(const RewardInfo& reward) {
    if (engine::Image* i = image.get()) {
        i->sprite = reward.sprite;
        i->color = glm::vec4(1.f);
    }
    if (engine::Label* t = text.get()) t->setText(std::to_string(reward.amount));
}

void ChestHidder::Open() {
    if (TweenAnimator* a = animator.get()) a->SetTrigger(_open);
}

}  // namespace Pelkin::Meta::RVModules
