/*
 * Links a UI button to the rewarded video SDK and passes the answers on as events. The SDK
 * callbacks reach the component through an ObjectRef and check isInitialized, so an answer that
 * arrives after OnDestroy raises nothing.
 */
#include "game/shop/ui/ButtonRV.h"

#include "engine/core/GameObject.h"

namespace Pelkin::Visual::UI::Button {

void ButtonRV::Start() {
    if (!button) button = getComponent<engine::Button>();
    if (engine::Button* b = button.get()) _clickId = b->onClick.add([this] { OnClick(); });
    engine::ObjectRef<ButtonRV> self = this;
    _loaded = Gravlet::RewardedVideoLoadedHandler([self](bool loaded) {
        if (ButtonRV* me = self.get(); me && me->isInitialized) me->onRVLoaded.raise(loaded);
    });
    // Set before subscribing: the handler drops calls while this is false, so an availability
    // reported during the subscription itself would be lost.
    isInitialized = true;
    Gravlet::SubscribeOnRewardedVideoLoaded(_loaded, false);
}

void ButtonRV::OnClick() {
    engine::Button* b = button.get();
    if (!b || !b->isInteractable()) return;
    onClicked.raise();
    engine::ObjectRef<ButtonRV> self = this;
    Gravlet::ShowRewardedVideo(
        [self](bool completed) {
            if (ButtonRV* me = self.get(); me && me->isInitialized) me->onRVCompleted.raise(completed);
        },
        rewardedType);
}

void ButtonRV::OnDestroy() {
    isInitialized = false;
    Gravlet::UnSubscribeOnRewardedVideoLoaded(_loaded);
    if (engine::Button* b = button.get(); b && _clickId) b->onClick.remove(_clickId);
    onRVLoaded.clear();
    onRVCompleted.clear();
}

}  // namespace Pelkin::Visual::UI::Button
