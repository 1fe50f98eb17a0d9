/*
 * Shows which page of the category is open as a row of dots, driven by the shop's category and
 * page events. A category change sets how many dots show and whether the row is visible; a page
 * change only swaps sprites. Dots are created on demand and reused, with dots and icons sharing
 * the same index.
 */
#include "game/shop/ui/ShopDots.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/data/Shop.h"

#include <string>

namespace Pelkin::Shop::UI {

void ShopDots::Awake() {
    _pageSubscription = Shop::pageChanged.subscribe([this](Page* p, Category* c) { OnPageChanged(p, c); });
    _categorySubscription =
        Shop::categoryChanged.subscribe([this](Category* c, int page) { OnCategoryChanged(c, page); });
    // Hidden until a category with several pages arrives. The subscriptions, made first, stay in
    // place while the object is inactive and let it show itself again.
    gameObject().setActive(false);
}

void ShopDots::OnCategoryChanged(Category* category, int pageIndex) {
    if (!category) return;
    const int pages = static_cast<int>(category->pages.size());
    while (static_cast<int>(dots.size()) < pages) InstantiateDotsImage();
    // Surplus dots are hidden, not removed: going from five pages to two leaves three inactive
    // ones for later.
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        const bool shown = i < pages;
        dots[i]->setActive(shown);
        if (shown) icons[i]->sprite = i == pageIndex ? circleSprite : outlineSprite;
    }
    gameObject().setActive(pages > 1);
}

void ShopDots::OnPageChanged(Page* page, Category* category) {
    if (!gameObject().activeSelf() || dots.size() < 2 || !category) return;
    // Stays -1 for a page outside this category, which leaves every dot outlined.
    int position = -1;
    for (int i = 0; i < static_cast<int>(category->pages.size()); ++i)
        if (category->pages[i].get() == page) position = i;
    for (int i = 0; i < static_cast<int>(icons.size()); ++i)
        icons[i]->sprite = i == position ? circleSprite : outlineSprite;
}

void ShopDots::InstantiateDotsImage() {
    engine::RectTransform& r = engine::RectTransform::create("dot " + std::to_string(dots.size()), &transform());
    r.setSizeDelta(dotSize);
    r.setLocalScale(glm::vec3(1.f));
    engine::Image& image = r.gameObject().addComponent<engine::Image>();
    image.raycastTarget = false;
    image.color = dotColor;
    image.sprite = outlineSprite;
    dots.push_back(&r.gameObject());
    icons.push_back(&image);
}

void ShopDots::OnDestroy() {
    dots.clear();
    icons.clear();
    dots.shrink_to_fit();
    icons.shrink_to_fit();
    outlineSprite.reset();
    circleSprite.reset();
    Shop::pageChanged.unsubscribe(_pageSubscription);
    Shop::categoryChanged.unsubscribe(_categorySubscription);
}

}  // namespace Pelkin::Shop::UI
