#pragma once

#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace Pelkin::Shop::UI {

class CategoryVisual;

/// The authored look of the shop screen.
struct ShopVisualData {
    /// Locked items show their own icon as a black silhouette (and the preview shows them too).
    bool displayShadowIcon = false;
    engine::Template<CategoryVisual> categoryTemplate;
};

/// The authored look of one tile.
struct ItemVisualData {
    /// Icon of a locked item when silhouettes are off.
    engine::SpritePtr defaultSprite;
    glm::vec4 backgroundColor{1.f};
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.2f};
    glm::vec4 outlineColor{0.24f, 0.86f, 0.52f, 1.f};
    /// Turns an item's icon name into a sprite (scene data).
    std::function<engine::SpritePtr(const std::string&)> iconLookup;
};

}  // namespace Pelkin::Shop::UI
