#include "game/shop/ui/ItemVisual.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/shop/data/Shop.h"

#include <fmt/format.h>

namespace Pelkin::Shop::UI {

void ItemVisual::Init(Item* newItem, bool displayShadowIcon) {
    item = newItem;
    if (item) gameObject().setName(item->Name());
    shouldDisplayShadowIcon = displayShadowIcon;
    // From creation rather than from Start: a tile whose tab has never been shown must still follow an unlock
    // made outside the shop (the trail popup), or that item would be neither selected nor drawn unlocked.
    if (!_unlockSubscription)
        _unlockSubscription =
            Shop::itemUnlocked.subscribe([this](Item* i, bool autoSelect) { OnItemUnlocked(i, autoSelect); });
    InitUI();
}

void ItemVisual::InitUI() {
    engine::Toggle* t = toggle.get();
    if (t) {
        t->joinGroupInParents();
        if (!_toggleListener) _toggleListener = t->onValueChanged.add([this](bool on) { SetIsSelected(on); });
    }
    UpdateUI();
    UpdateTileDisplay(t && t->isOn());
    if (t && item && item->IsUsed()) t->setIsOn(true);
}

// A tile destroyed before it was ever active gets no OnDestroy; its subscription goes with it here.
ItemVisual::~ItemVisual() { Shop::itemUnlocked.unsubscribe(_unlockSubscription); }

void ItemVisual::OnDestroy() {
    Shop::itemUnlocked.unsubscribe(_unlockSubscription);
    _unlockSubscription = 0;
    if (engine::Toggle* t = toggle.get(); t && _toggleListener) t->onValueChanged.remove(_toggleListener);
}

void ItemVisual::SetIsSelected(bool value) {
    if (value == isSelected) return;
    isSelected = value;
    if (item) Shop::UpdateItemSelectionState(item, value);
    engine::Toggle* t = toggle.get();
    UpdateTileDisplay(t && t->isOn());
}

void ItemVisual::UpdateTileDisplay(bool isOn) {
    if (engine::Image* o = outline.get()) {
        o->gameObject().setActive(isOn);
        // Also the picture itself: a toggle that uses it as its check graphic switches it off with the toggle.
        o->setEnabled(isOn);
    }
    transform().setLocalScale(isOn ? glm::vec3(1.1f, 1.1f, 1.f) : glm::vec3(1.f));
}

void ItemVisual::OnItemUnlocked(Item* unlocked, bool autoSelect) {
    if (!item || unlocked != item) return;
    UpdateUI();
    if (!item->IsMaxedOut())
        PlayAnimation();
    else if (autoSelect)
        if (engine::Toggle* t = toggle.get()) t->setIsOn(true);
}

void ItemVisual::PlayAnimation() {
    if (!shardAnimation || !gameObject().activeInHierarchy()) return;
    engine::Transform* target = icon ? &icon->transform() : &transform();
    target->setLocalScale(glm::vec3(1.25f));
    engine::tweenLocalScale(*target, glm::vec3(1.f), 0.35f).setEase(engine::Ease::OutBack);
}

void ItemVisual::UpdateUI() {
    if (!item) return;
    const ItemVisualData* data = itemVisualData.get();
    const bool unlocked = item->IsMaxedOut();
    if (engine::Image* i = icon.get()) {
        engine::SpritePtr own = data && data->iconLookup ? data->iconLookup(item->Icon()) : nullptr;
        if (unlocked) {
            i->sprite = own;
            i->color = glm::vec4(1.f);
        } else if (shouldDisplayShadowIcon) {
            i->sprite = own;
            i->color = glm::vec4(0.f, 0.f, 0.f, 1.f);
        } else {
            i->sprite = data ? data->defaultSprite : nullptr;
            i->color = glm::vec4(1.f);
        }
    }
    if (engine::Toggle* t = toggle.get()) t->setInteractable(unlocked);
    const bool showCount = !unlocked && item->MaxAmount() > 1.0;
    if (engine::GameObject* box = quantityContainer.get()) box->setActive(showCount);
    if (engine::Label* q = quantity.get(); q && showCount)
        q->setText(fmt::format("{}/{}", item->Amount(), item->MaxAmount()));
    if (data) {
        if (engine::Image* b = background.get()) b->color = data->backgroundColor;
        if (engine::Image* s = shadow.get()) s->color = data->shadowColor;
        if (engine::Image* o = outline.get()) o->color = data->outlineColor;
    }
}

}  // namespace Pelkin::Shop::UI
