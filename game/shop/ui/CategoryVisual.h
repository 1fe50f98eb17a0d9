#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/shop/data/Catalogue.h"
#include "game/shop/ui/PageVisual.h"

#include <vector>

namespace Pelkin::Shop::UI {

/// One category of the shop: its pages side by side, the pager's content
/// while the category is shown. It remembers its page while hidden.
class CategoryVisual : public engine::Component {
public:
    engine::Template<PageVisual> pageTemplate;
    std::vector<PageVisual*> PageVisualList;
    Pelkin::Shop::Category* Category = nullptr;
    int CurrentPageIndex = 0;

    void Init(Pelkin::Shop::Category* category, bool displayShadowIcon);
    void GeneratePages(bool displayShadowIcon);
    void OnCategoryChanged(Pelkin::Shop::Category* newCategory, int pageIndex);
    bool IsActive() const { return isActive; }
    void SetIsActive(bool value);
    void ChangePage(int index);
    /// The current page view, or null.
    PageVisual* CurrentPage() const;
    /// The first item in use on its pages, or null.
    Item* GetUsedItem() const;
    /// Lays the pages side by side, each as wide as the pager's view.
    void PlacePages();

protected:
    void OnDestroy() override;

private:
    bool isActive = false;
    engine::SubscriptionId _subscription = 0;
};

}  // namespace Pelkin::Shop::UI
