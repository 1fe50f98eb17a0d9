#include "game/shop/ui/CategoryButton.h"

#include "game/shop/data/Shop.h"

namespace Pelkin::Shop::UI {

void CategoryButton::Init(Category* newCategory) {
    category = newCategory;
    if (!category) return;
    if (engine::Label* t = title.get()) t->setText(category->name);
    if (engine::Image* i = icon.get(); i && iconLookup)
        if (engine::SpritePtr sprite = iconLookup(category->icon)) i->sprite = std::move(sprite);
    if (engine::Button* b = button.get()) {
        if (_clickId) b->onClick.remove(_clickId);
        _clickId = b->onClick.add([this] { ShowCategory(); });
    }
    if (!_categorySubscription)
        _categorySubscription =
            Shop::categoryChanged.subscribe([this](Category* c, int page) { OnCategoryChanged(c, page); });
}

void CategoryButton::ShowCategory() { Shop::Show(category); }

void CategoryButton::OnCategoryChanged(Category* newCategory, int) {
    if (engine::Button* b = button.get()) b->setInteractable(newCategory != category);
}

void CategoryButton::OnDestroy() {
    if (engine::Button* b = button.get(); b && _clickId) b->onClick.remove(_clickId);
    Shop::categoryChanged.unsubscribe(_categorySubscription);
}

}  // namespace Pelkin::Shop::UI
