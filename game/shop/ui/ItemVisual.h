#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/shop/data/Item.h"
#include "game/shop/ui/ShopVisualData.h"

#include <memory>

namespace Pelkin::Shop::UI {

/// One tile of a page: the item's icon (or a silhouette or placeholder while
/// locked), its unlock counter, and a toggle in the category's group that
/// selects it.
class ItemVisual : public engine::Component {
public:
    engine::ObjectRef<engine::Toggle> toggle;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Image> background;
    engine::ObjectRef<engine::Image> shadow;
    engine::ObjectRef<engine::Image> outline;
    /// Played on a partial unlock (optional): a short punch of the tile.
    bool shardAnimation = true;
    engine::ObjectRef<engine::Label> quantity;
    engine::ObjectRef<engine::GameObject> quantityContainer;
    std::shared_ptr<const ItemVisualData> itemVisualData;
    Item* item = nullptr;
    bool shouldDisplayShadowIcon = false;

    ~ItemVisual() override;

    /// Binds the tile to its item and follows the item's unlocks from now on, shown or not.
    void Init(Item* item, bool displayShadowIcon);
    void InitUI();
    bool IsSelected() const { return isSelected; }
    /// Selects or deselects the item in the shop (wired to the toggle).
    void SetIsSelected(bool value);
    /// Outline and 1.1 scale while on.
    void UpdateTileDisplay(bool isOn);
    void OnItemUnlocked(Item* unlocked, bool autoSelect);
    void PlayAnimation();
    /// Icon, colours, counter and selectability from the item's state.
    void UpdateUI();

protected:
    void OnDestroy() override;

private:
    bool isSelected = false;
    engine::SubscriptionId _unlockSubscription = 0;
    int _toggleListener = 0;
};

}  // namespace Pelkin::Shop::UI
