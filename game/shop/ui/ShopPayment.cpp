/*
 * Turns the shop's page, payment and reward events into button updates and item unlocks. A page
 * change selects the matching view, counts its items and refreshes the controls. A successful
 * payment or item reward goes to LaunchUnlockAnimation, which unlocks at once or runs a frame
 * timer whose stop handler does the unlock. Both ways end in UnlockItem, which recounts and
 * refreshes. Init must supply the category views first, since without a current view nothing is
 * unlocked.
 */
#include "game/shop/ui/ShopPayment.h"

#include "engine/core/GameObject.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/PageVisual.h"
#include "game/world/HapticManager.h"
#include "game/world/SoundManager.h"

#include <algorithm>

namespace Pelkin::Shop::UI {

void ShopPayment::Start() {
    _pageId = Shop::pageChanged.subscribe([this](Page* p, Category* c) { OnPageChanged(p, c); });
    _paymentId = Shop::paymentSucceeded.subscribe([this](Page* p) { OnPaymentSucceeded(p); });
    _rewardId = Shop::rewardSucceeded.subscribe([this](Page* p) { OnRewardSucceeded(p); });
}

// The subscriptions and the timer callbacks capture this, so all of them are ended here.
void ShopPayment::OnDestroy() {
    Shop::pageChanged.unsubscribe(_pageId);
    Shop::paymentSucceeded.unsubscribe(_paymentId);
    Shop::rewardSucceeded.unsubscribe(_rewardId);
    if (effectTimer) effectTimer->dispose();
}

// The flag is ignored. Stopping the timer leads to OnPlayComplete, which unlocks the item at once.
void ShopPayment::OnApplicationPause(bool) {
    // Leaving the app mid-roulette must not lose the bought item.
    if (IsRouletteRunning()) effectTimer->stop();
}

// All three controls are hidden first, because UpdateVisual touches only those the new page uses;
// the others would otherwise stay from the page before.
void ShopPayment::OnPageChanged(Page* page, Category*) {
    SetCurrentPage(page);
    if (ButtonReward* r = rewardButton.get()) r->gameObject().setActive(false);
    if (ButtonPayment* p = paymentButton.get()) p->gameObject().setActive(false);
    if (MessageViewer* m = message.get()) m->gameObject().setActive(false);
    if (!page) return;
    currentItems = Shop::GetItems(page->identifier);
    CalculateUnlockedItems();
    UpdateVisual();
}

// The first view showing the page wins. With no match currentPage stays null, and the update and
// unlock steps do nothing.
void ShopPayment::SetCurrentPage(Page* page) {
    currentPage = nullptr;
    for (CategoryVisual* category : categories)
        for (PageVisual* view : category->PageVisualList)
            if (!currentPage && view->page == page) currentPage = view;
}

// Counts two things: boughtItems sums every purchase, while unlockedItems counts maxed-out items.
// Amounts of 1 (maxed out), 3 (not yet maxed out) and 0 give 4 bought and 1 unlocked.
void ShopPayment::CalculateUnlockedItems() {
    unlockedItems = 0;
    boughtItems = 0;
    for (Item* item : currentItems)
        if (item->Amount() > 0) {
            boughtItems += static_cast<int>(item->Amount());
            if (item->IsMaxedOut()) ++unlockedItems;
        }
}

void ShopPayment::UpdateVisual() {
    Page* page = currentPage ? currentPage->page : nullptr;
    if (!page) return;
    if (page->payment->usePayment)
        if (ButtonPayment* p = paymentButton.get()) p->UpdateVisual(page, boughtItems);
    if (page->reward->useReward)
        if (ButtonReward* r = rewardButton.get()) r->UpdateVisual(page, boughtItems);
    if (page->message->useMessage)
        if (MessageViewer* m = message.get()) m->UpdateVisual(page);
}

void ShopPayment::OnPaymentSucceeded(Page* page) {
    SetCurrentPage(page);
    if (!page) return;
    currentItems = Shop::GetItems(page->identifier);
    LaunchUnlockAnimation();
}

void ShopPayment::OnRewardSucceeded(Page* page) {
    if (!page) return;
    switch (page->reward->rewardType) {
        case RewardType::Item:
            OnPaymentSucceeded(page);
            break;
        // Coins change no item, so the counts stand and a refresh is enough.
        case RewardType::Coin:
            UpdateVisual();
            break;
        case RewardType::Boost:
            break;
    }
}

void ShopPayment::LaunchUnlockAnimation() {
    if (!currentPage) return;
    // A second purchase while the roulette runs cannot happen (the shop is not
    // interactive); finishing the first one keeps both.
    if (IsRouletteRunning()) effectTimer->stop();
    // Counted before the new unlock, since UnlockItem recounts only afterwards. With 9 items and 8
    // unlocked, 1 is left and there is nothing to draw between, so the roulette is skipped.
    const int locked = static_cast<int>(currentItems.size()) - unlockedItems;
    if (locked == 1 || !currentPage->page->unlockRandomly) {
        UnlockItem();
        return;
    }
    effectTimer =
        std::make_unique<engine::FrameTimer>(shopPurchaseData.duration, shopPurchaseData.tickRateCurve.evaluate(0.f));
    effectTimer->onTick = [this](engine::FrameTimer& t) { OnPlayTick(t); };
    effectTimer->onStopped = [this](engine::FrameTimer& t) { OnPlayComplete(t); };
    effectTimer->start();
    // Input stays off until OnPlayComplete turns it on again; the direct unlock above does not
    // touch it.
    Shop::ChangeShopInteractivity(false);
}

void ShopPayment::OnPlayTick(engine::FrameTimer& timer) {
    const float duration = shopPurchaseData.duration;
    if (timer.elapsed() >= duration) return;
    // The curve is read at the elapsed share of the duration. With the defaults, 1 s of 2 s reads
    // it at 0.5 and gives 0.175 s between hops, so the roulette slows down.
    const float interval =
        shopPurchaseData.tickRateCurve.evaluate(std::clamp(timer.elapsed() / std::max(duration, 0.0001f), 0.f, 1.f));
    timer.setTickInterval(interval);
    // No hop is made when the time left is no longer than the interval. By default, at 1.75 s the
    // interval is about 0.269 s and 0.25 s remain, so the last highlight stands until the end.
    if (duration - timer.elapsed() > interval && currentPage) {
        currentPage->HighlightTile(nullptr);
        HapticManager::VibrateLight();
    }
}

// The item is unlocked before input returns, so no new purchase can start in between.
void ShopPayment::OnPlayComplete(engine::FrameTimer& timer) {
    timer.dispose();
    UnlockItem();
    Shop::ChangeShopInteractivity(true);
}

void ShopPayment::UnlockItem() {
    if (!currentPage) return;
    Item* unlocked = Shop::GetPreSelectedItem(currentPage->page->identifier);
    Shop::UnlockItem(unlocked, true, true);
    // Sound and success haptic need an item; the highlight and counts are refreshed either way.
    if (unlocked) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->soundRewarded, false, 1.f);
        HapticManager::VibrateSuccess();
    }
    currentPage->HighlightCurrentItem();
    // The recount must come first, because UpdateVisual hands boughtItems to the buttons.
    CalculateUnlockedItems();
    UpdateVisual();
}

}  // namespace Pelkin::Shop::UI
