/*
 * Builds one shop page from a list of items and keeps its tiles' highlighting in step. Init must
 * find the surrounding rectangles before Resize, which sizes the page to them and hands the row
 * and column counts to the grid sizer. Selection lives in the tiles themselves; the page only
 * reads it and decides which tile looks highlighted.
 */
#include "game/shop/ui/PageVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/shop/ui/DynamicGridLayoutGroupCanvas.h"

namespace Pelkin::Shop::UI {

// Looks up only the references that are still empty, so ones assigned beforehand are kept. The
// nearest enclosing scroll view wins; its viewport is preferred to its own rectangle, and the
// canvas is searched for only when no scroll view gave a rectangle.
void PageVisual::CacheRects() {
    if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    if (!scrollRectTransform)
        for (engine::Transform* t = transform().parent(); t; t = t->parent())
            if (engine::ScrollRect* s = t->gameObject().getComponent<engine::ScrollRect>()) {
                scrollRectTransform = s->viewport ? s->viewport.get() : dynamic_cast<engine::RectTransform*>(t);
                break;
            }
    if (!canvasRectTransform) {
        if (scrollRectTransform)
            canvasRectTransform = scrollRectTransform.get();
        else
            for (engine::Transform* t = transform().parent(); t; t = t->parent())
                if (t->gameObject().getComponent<engine::Canvas>()) {
                    canvasRectTransform = dynamic_cast<engine::RectTransform*>(t);
                    break;
                }
    }
}

void PageVisual::Init(Page* newPage, const std::vector<Item*>& link, bool displayShadowIcon) {
    page = newPage;
    if (page) {
        gameObject().setName(page->name);
        row = page->row;
        column = page->column;
    }
    CacheRects();
    GenerateItems(link, displayShadowIcon);
    Resize();
}

void PageVisual::GenerateItems(const std::vector<Item*>& link, bool displayShadowIcon) {
    items.clear();
    // A null item still gets a tile, which is why the later loops test tile->item before using it.
    for (Item* item : link) {
        ItemVisual* tile = engine::Instantiate(itemTemplate, &transform());
        if (!tile) continue;
        tile->Init(item, displayShadowIcon);
        items.push_back(tile);
    }
}

void PageVisual::Resize() {
    if (engine::RectTransform* own = rectTransform.get())
        if (engine::RectTransform* fill = canvasRectTransform.get()) own->setSizeDelta(fill->size());
    SetupDynamicGridLayout();
}

void PageVisual::SetupDynamicGridLayout() {
    DynamicGridLayoutGroupCanvas* sizer = dynamicGridLayoutGroupCanvas.get();
    if (!sizer) return;
    sizer->line = row;
    sizer->column = column;
    sizer->containerRectTransform = scrollRectTransform.get();
}

void PageVisual::SetIsActive(bool value) {
    if (value == isActive) return;
    isActive = value;
    gameObject().setActive(value);
    // Rebuilt after activation, so the tiles are laid out at once when the page appears.
    if (value)
        if (engine::RectTransform* r = rectTransform.get()) engine::LayoutRebuilder::forceRebuildLayoutImmediate(*r);
}

std::vector<ItemVisual*> PageVisual::availableItems() const {
    std::vector<ItemVisual*> out;
    for (ItemVisual* tile : items)
        if (tile->item && !tile->item->IsMaxedOut()) out.push_back(tile);
    return out;
}

void PageVisual::HighlightCurrentItem() {
    ItemVisual* selected = nullptr;
    for (ItemVisual* tile : items)
        if (!selected && tile->IsSelected()) selected = tile;
    // With nothing selected, the comparison fails for every tile and all highlights go off.
    for (ItemVisual* tile : items) tile->UpdateTileDisplay(tile == selected);
}

void PageVisual::HighlightTile(ItemVisual* tile) {
    // When no tile is locked this stays null, and the loop below clears every highlight.
    if (!tile) tile = GetRandomUnselectedLockedItem();
    for (ItemVisual* t : items) t->UpdateTileDisplay(t == tile);
}

ItemVisual* PageVisual::GetRandomUnselectedLockedItem() const {
    const std::vector<ItemVisual*> locked = availableItems();
    std::vector<ItemVisual*> candidates;
    for (ItemVisual* tile : locked)
        if (!tile->IsSelected()) candidates.push_back(tile);
    // Falls back to a selected locked tile when it is the only kind left; null means that the page
    // has no locked items.
    if (candidates.empty()) return locked.empty() ? nullptr : locked.front();
    return candidates[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(candidates.size())))];
}

Item* PageVisual::GetUsedSkin() const {
    for (ItemVisual* tile : items)
        if (tile->item && tile->item->IsUsed()) return tile->item;
    return nullptr;
}

}  // namespace Pelkin::Shop::UI
