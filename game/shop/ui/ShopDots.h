#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "game/shop/data/Catalogue.h"

#include <vector>

namespace Pelkin::Shop::UI {

/// Page dots under the pager: one per page of the shown category, the
/// current one filled; hidden for single-page categories.
class ShopDots : public engine::Component {
public:
    engine::SpritePtr outlineSprite;
    engine::SpritePtr circleSprite;
    /// Size of a new dot (the row's layout places them).
    glm::vec2 dotSize{28.f, 28.f};
    glm::vec4 dotColor{1.f};
    std::vector<engine::GameObject*> dots;
    std::vector<engine::Image*> icons;

    void OnCategoryChanged(Category* category, int pageIndex);
    void OnPageChanged(Page* page, Category* category);
    /// Adds one dot image at the end of the row.
    void InstantiateDotsImage();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId _pageSubscription = 0;
    engine::SubscriptionId _categorySubscription = 0;
};

}  // namespace Pelkin::Shop::UI
