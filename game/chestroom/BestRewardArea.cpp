/*
 * Puts a sprite and its tint on the linked image, and does nothing without one.
 */
#include "game/chestroom/BestRewardArea.h"

namespace Pelkin::Meta::RVModules {

void BestRewardArea::SetUp(engine::SpritePtr sprite, glm::vec4 color) {
    engine::Image* picture = image.get();
    if (!picture) return;
    picture->sprite = std::move(sprite);
    picture->color = color;
}

}  // namespace Pelkin::Meta::RVModules
