#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shop/data/Catalogue.h"

#include <functional>
#include <string>

namespace Pelkin::Shop::UI {

/// One tab of the shop: shows a category's name and icon and opens it; it is
/// disabled while its category is the one shown, and then wears its selected
/// look (when it has one) so the open tab reads as chosen, not as greyed out.
class CategoryButton : public engine::Component {
public:
    /// Colours of the tab's parts in one state.
    struct Look {
        glm::vec4 face{1.f}, edge{1.f}, title{1.f}, icon{1.f};
    };

    engine::ObjectRef<engine::Label> title;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Button> button;
    /// The tab's face and darker edge, coloured by the looks (optional).
    engine::ObjectRef<engine::Image> face;
    engine::ObjectRef<engine::Image> edge;
    /// The open category's tab, and the others; used only when `face` is set.
    Look selectedLook, idleLook;
    /// Seconds the tab takes to change look.
    float lookDuration = 0.25f;
    Category* category = nullptr;
    /// Turns a category's icon name into a sprite (scene data; null leaves the icon alone).
    std::function<engine::SpritePtr(const std::string&)> iconLookup;

    void Init(Category* category);
    /// Opens this button's category in the shop.
    void ShowCategory();
    void OnCategoryChanged(Category* newCategory, int pageIndex);
    /// 1 while it wears the selected look, 0 the idle one, in between while it changes.
    float Selection() const { return _selection; }

protected:
    void OnDestroy() override;

private:
    void ApplyLook(float selection);
    engine::SubscriptionId _categorySubscription = 0;
    int _clickId = 0;
    float _selection = 0.f;
    engine::Tween _lookTween;
};

}  // namespace Pelkin::Shop::UI
