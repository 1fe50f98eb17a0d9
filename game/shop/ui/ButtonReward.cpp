/*
 * Offers a page's reward in exchange for a watched video. UpdateVisual caches the page and the
 * reward amount and announces the offer; from then on the events of buttonRV drive it,
 * availability switching the button and a completed video leading to GiveReward. The payout uses
 * the page and amount cached when the video completes.
 */
#include "game/shop/ui/ButtonReward.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletCustomEvents.h"
#include "game/sdkfacade/GravletPlacements.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ShortString.h"

namespace Pelkin::Shop::UI {

void ButtonReward::Start() {
    if (auto* rv = buttonRV.get()) {
        _loadedId = rv->onRVLoaded.subscribe([this](bool loaded) { OnRVLoaded(loaded); });
        _completedId = rv->onRVCompleted.subscribe([this](bool completed) { OnRVCompleted(completed); });
    }
}

void ButtonReward::OnDestroy() {
    if (auto* rv = buttonRV.get()) {
        rv->onRVLoaded.unsubscribe(_loadedId);
        rv->onRVCompleted.unsubscribe(_completedId);
    }
}

void ButtonReward::UpdateVisual(Page* page, int unlockedItems) {
    currentPage = page;
    gameObject().setActive(true);
    if (!page) return;
    currentReward = page->GetRewardValue(unlockedItems);
    if (engine::Image* i = icon.get()) {
        // _iconSet tells "nothing put yet" from an empty icon name. The name is recorded only once
        // the lookup gives a sprite, so a failed lookup is tried again on the next update.
        if (iconLookup && (!_iconSet || _iconName != page->reward->rewardIcon))
            if (engine::SpritePtr sprite = iconLookup(page->reward->rewardIcon)) {
                i->sprite = std::move(sprite);
                _iconName = page->reward->rewardIcon;
                _iconSet = true;
            }
        i->gameObject().setActive(page->reward->rewardType != RewardType::Item);
    }
    const std::string label =
        Pelkin::Utils::ToShortString(currentReward) + " " + std::string(ToString(page->reward->rewardType));
    GravletPlacements::AnnounceRewardedOffer(label);
    UpdateText();
    OnRVLoaded(Gravlet::IsRewardedVideoAvailable(false));
}

void ButtonReward::UpdateText() {
    engine::Label* c = cost.get();
    if (!c || !currentPage) return;
    auto* r = dynamic_cast<engine::RectTransform*>(&c->transform());
    // One label serves both kinds of page, so each branch sets position and size in full;
    // otherwise a coin page shown after an item page would keep the 35 unit shift.
    if (currentPage->reward->rewardType == RewardType::Item) {
        c->setText("FREE!");
        if (r) {
            r->setAnchoredPosition({35.f, 0.f});
            r->setSizeDelta({-120.f, -10.f});
        }
    } else {
        c->setText(Pelkin::Utils::ToShortString(currentReward));
        if (r) {
            r->setAnchoredPosition({0.f, 0.f});
            r->setSizeDelta({-170.f, -10.f});
        }
    }
}

void ButtonReward::UpdateInteractivity() { OnRVLoaded(Gravlet::IsRewardedVideoAvailable(false)); }

void ButtonReward::OnRVLoaded(bool isLoaded) {
    engine::Button* b = button.get();
    if (!b) return;
    bool enabled = isLoaded;
    // An item reward needs an item to give, so a ready video is not enough without a
    // pre-selection. Other reward types depend on the video alone.
    if (currentPage && currentPage->reward->rewardType == RewardType::Item &&
        !Shop::GetPreSelectedItem(currentPage->identifier))
        enabled = false;
    b->setInteractable(enabled);
}

void ButtonReward::OnRVCompleted(bool completed) {
    if (completed) GiveReward();
    // Checked after the reward is given, so the button reflects the pre-selection as it stands
    // then; an abandoned video gets the same check.
    OnRVLoaded(Gravlet::IsRewardedVideoAvailable(false));
}

void ButtonReward::GiveReward() {
    if (!currentPage) return;
    const RewardType type = currentPage->reward->rewardType;
    GravletCustomEvents::ShopGiveReward(std::string(ToString(type)), currentReward);
    Shop::Reward(currentPage, currentReward);
    Shop::LaunchRewardAnimation(&transform(), currentReward, type);
}

}  // namespace Pelkin::Shop::UI
