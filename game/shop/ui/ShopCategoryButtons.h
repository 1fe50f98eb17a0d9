#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "game/shop/ui/CategoryButton.h"

#include <vector>

namespace Pelkin::Shop::UI {

class CategoryVisual;

/// The row of category tabs: one button per category view, made from a template.
class ShopCategoryButtons : public engine::Component {
public:
    engine::Template<CategoryButton> categoryButtonTemplate;
    /// Where the buttons go; this object when unset.
    engine::ObjectRef<engine::Transform> parentTransform;
    std::vector<CategoryButton*> categoryButtons;

    /// Makes one button per view, in order (nothing while disabled).
    void Init(const std::vector<CategoryVisual*>& categories);
};

}  // namespace Pelkin::Shop::UI
