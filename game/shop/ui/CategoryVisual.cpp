/*
 * Builds one view per page of a category, sets them in a row and shows or hides that row as
 * categoryChanged events arrive. Init creates the views and subscribes once; each later showing
 * places the row again, and ChangePage reports the page chosen within it.
 */
#include "game/shop/ui/CategoryVisual.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/data/Shop.h"

namespace Pelkin::Shop::UI {

void CategoryVisual::Init(Pelkin::Shop::Category* category, bool displayShadowIcon) {
    Category = category;
    if (category) gameObject().setName(category->name);
    if (!_subscription)
        _subscription = Shop::categoryChanged.subscribe(
            [this](Pelkin::Shop::Category* c, int page) { OnCategoryChanged(c, page); });
    GeneratePages(displayShadowIcon);
}

void CategoryVisual::GeneratePages(bool displayShadowIcon) {
    PageVisualList.clear();
    if (!Category) return;
    for (const auto& page : Category->pages) {
        PageVisual* view = engine::Instantiate(pageTemplate, &transform());
        // A page whose view could not be made is skipped, so an index into PageVisualList can
        // differ from the one in Category->pages.
        if (!view) continue;
        view->Init(page.get(), Shop::GetItems(page->identifier), displayShadowIcon);
        PageVisualList.push_back(view);
    }
    PlacePages();
}

void CategoryVisual::PlacePages() {
    auto* own = dynamic_cast<engine::RectTransform*>(&transform());
    if (!own) return;
    float x = 0.f;
    float height = 0.f;
    for (PageVisual* page : PageVisualList) {
        auto* r = page->rectTransform.get();
        if (!r) continue;
        // With anchor and pivot at the left middle, the anchored x is the page's left edge. Two
        // pages 400 wide land at 0 and 400, and the row becomes 800 wide and as high as its
        // tallest page.
        r->setAnchors({0.f, 0.5f}, {0.f, 0.5f});
        r->setPivot({0.f, 0.5f});
        r->setAnchoredPosition({x, 0.f});
        x += r->size().x;
        height = std::max(height, r->size().y);
    }
    own->setSizeDelta({x, height});
}

void CategoryVisual::OnCategoryChanged(Pelkin::Shop::Category* newCategory, int) {
    // The null test matters when the shop closes: a view without a category would otherwise match
    // the null and show itself.
    SetIsActive(newCategory != nullptr && newCategory == Category);
}

void CategoryVisual::SetIsActive(bool value) {
    isActive = value;
    gameObject().setActive(value);
    // Every page stays shown with its category: the pager counts the active
    // pages, and a page hidden on an earlier visit would drop out of it.
    for (PageVisual* page : PageVisualList) page->SetIsActive(value);
    if (value) {
        // Page sizes may have changed while the row was hidden, so it is placed again and then
        // laid out at once rather than at a later layout pass.
        PlacePages();
        if (auto* own = dynamic_cast<engine::RectTransform*>(&transform()))
            engine::LayoutRebuilder::forceRebuildLayoutImmediate(*own);
    }
}

void CategoryVisual::ChangePage(int index) {
    if (PageVisualList.empty()) return;
    // With three pages, 5 becomes 2 and -1 becomes 0, so CurrentPage() below cannot be null. The
    // notification goes out even when the index stays the same.
    CurrentPageIndex = std::clamp(index, 0, static_cast<int>(PageVisualList.size()) - 1);
    Shop::NotifyPageChanged(CurrentPage()->page, Category);
}

PageVisual* CategoryVisual::CurrentPage() const {
    if (CurrentPageIndex < 0 || CurrentPageIndex >= static_cast<int>(PageVisualList.size())) return nullptr;
    return PageVisualList[static_cast<std::size_t>(CurrentPageIndex)];
}

Item* CategoryVisual::GetUsedItem() const {
    for (PageVisual* page : PageVisualList)
        if (Item* used = page->GetUsedSkin()) return used;
    return nullptr;
}

void CategoryVisual::OnDestroy() { Shop::categoryChanged.unsubscribe(_subscription); }

}  // namespace Pelkin::Shop::UI
