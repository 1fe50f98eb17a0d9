#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shop/data/Catalogue.h"
#include "game/shop/ui/ButtonRV.h"

#include <functional>
#include <string>

namespace Pelkin::Shop::UI {

/// The rewarded-video button under a page: coins (or a free item) for a
/// watched video; enabled while a video is available.
class ButtonReward : public engine::Component {
public:
    engine::ObjectRef<engine::Label> cost;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Button> button;
    /// The video button this one listens to.
    engine::ObjectRef<Pelkin::Visual::UI::Button::ButtonRV> buttonRV;
    Page* currentPage = nullptr;
    double currentReward = 0.0;
    std::function<engine::SpritePtr(const std::string&)> iconLookup;

    void UpdateVisual(Page* page, int unlockedItems);
    void UpdateText();
    void UpdateInteractivity();
    void OnRVLoaded(bool isLoaded);
    void OnRVCompleted(bool completed);
    /// Sends "shop_give_reward", asks the shop for the reward, raises the reward animation.
    void GiveReward();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId _loadedId = 0, _completedId = 0;
    // The reward icon last put on `icon`: the same one is not put again, so a loading picture that stands in
    // for it while no video is ready stays in place.
    std::string _iconName;
    bool _iconSet = false;
};

}  // namespace Pelkin::Shop::UI
