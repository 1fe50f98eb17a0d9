#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shop/data/Catalogue.h"

#include <functional>
#include <string>

namespace Pelkin::Shop::UI {

/// One tab of the shop: shows a category's name and icon and opens it; it is
/// disabled while its category is the one shown.
class CategoryButton : public engine::Component {
public:
    engine::ObjectRef<engine::Label> title;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Button> button;
    Category* category = nullptr;
    /// Turns a category's icon name into a sprite (scene data; null leaves the icon alone).
    std::function<engine::SpritePtr(const std::string&)> iconLookup;

    void Init(Category* category);
    /// Opens this button's category in the shop.
    void ShowCategory();
    void OnCategoryChanged(Category* newCategory, int pageIndex);

protected:
    void OnDestroy() override;

private:
    engine::SubscriptionId _categorySubscription = 0;
    int _clickId = 0;
};

}  // namespace Pelkin::Shop::UI
