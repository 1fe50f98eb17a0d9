/*
 * Fills the tab row by instantiating one button per category view under the chosen parent and
 * binding it to that view's category.
 */
#include "game/shop/ui/ShopCategoryButtons.h"

#include "game/shop/ui/CategoryVisual.h"

namespace Pelkin::Shop::UI {

void ShopCategoryButtons::Init(const std::vector<CategoryVisual*>& categories) {
    if (!enabled()) return;
    categoryButtons.clear();
    engine::Transform* parent = parentTransform ? parentTransform.get() : &transform();
    for (CategoryVisual* view : categories) {
        CategoryButton* button = engine::Instantiate(categoryButtonTemplate, parent);
        if (!button) continue;
        // A null view still gets a button, bound to a null category.
        button->Init(view ? view->Category : nullptr);
        categoryButtons.push_back(button);
    }
}

}  // namespace Pelkin::Shop::UI
