#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/data/Catalogue.h"
#include "game/shop/data/Item.h"
#include "game/shop/ui/ItemVisual.h"

#include <vector>

namespace Pelkin::Shop::UI {

class DynamicGridLayoutGroupCanvas;

/// One page of a category: a grid of tiles, as large as the pager's view.
class PageVisual : public engine::Component {
public:
    engine::Template<ItemVisual> itemTemplate;
    engine::ObjectRef<DynamicGridLayoutGroupCanvas> dynamicGridLayoutGroupCanvas;
    Page* page = nullptr;
    engine::ObjectRef<engine::RectTransform> rectTransform;
    /// The rectangle a page fills: the enclosing scroll view's when there is one, else the canvas's.
    engine::ObjectRef<engine::RectTransform> canvasRectTransform;
    engine::ObjectRef<engine::RectTransform> scrollRectTransform;
    std::vector<ItemVisual*> items;
    int row = 3;
    int column = 3;

    void Init(Page* page, const std::vector<Item*>& link, bool displayShadowIcon);
    void GenerateItems(const std::vector<Item*>& link, bool displayShadowIcon);
    void Resize();
    void SetupDynamicGridLayout();
    bool IsActive() const { return isActive; }
    void SetIsActive(bool value);
    void Show() { SetIsActive(true); }
    void Hide() { SetIsActive(false); }
    /// Tiles whose item is still locked.
    std::vector<ItemVisual*> availableItems() const;
    /// Highlights the first selected tile only (none when nothing is selected).
    void HighlightCurrentItem();
    /// Highlights only `tile` (a random unselected locked tile when null).
    void HighlightTile(ItemVisual* tile);
    /// A random locked tile that is not selected; the first locked one when there is none.
    ItemVisual* GetRandomUnselectedLockedItem() const;
    /// The item in use on this page, or null.
    Item* GetUsedSkin() const;

private:
    void CacheRects();
    bool isActive = false;
};

}  // namespace Pelkin::Shop::UI
