/*
 * Between Start and OnDestroy, copies the name of each newly opened page into a label and shows or
 * hides the label's parent to match.
 */
#include "game/shop/ui/ShopTitle.h"

#include "engine/core/GameObject.h"
#include "game/shop/data/Shop.h"

namespace Pelkin::Shop::UI {

void ShopTitle::Start() {
    _subscription = Shop::pageChanged.subscribe([this](Page* p, Category* c) { OnPageChanged(p, c); });
}

void ShopTitle::OnPageChanged(Page* page, Category*) {
    engine::Label* label = title.get();
    // A null page leaves the last title standing.
    if (!label || !page) return;
    label->setText(page->name);
    if (engine::Transform* parent = label->transform().parent()) parent->gameObject().setActive(!page->name.empty());
}

void ShopTitle::OnDestroy() { Shop::pageChanged.unsubscribe(_subscription); }

}  // namespace Pelkin::Shop::UI
