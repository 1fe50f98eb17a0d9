/*
 * Prices a page and charges for it. UpdateVisual caches the page, its price and whether there is
 * one; UpdateInteractivity and Pay work from that cache, so UpdateVisual has to run again when the
 * page or its bought count changes. After a change of currency alone, UpdateInteractivity is
 * enough.
 */
#include "game/shop/ui/ButtonPayment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/sdkfacade/GravletCustomEvents.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ShortString.h"

namespace Pelkin::Shop::UI {

void ButtonPayment::Start() {
    if (engine::Button* b = button.get()) _clickId = b->onClick.add([this] { Pay(); });
}

void ButtonPayment::OnDestroy() {
    if (engine::Button* b = button.get(); b && _clickId) b->onClick.remove(_clickId);
}

void ButtonPayment::UpdateVisual(Page* page, int unlockedItems) {
    currentPage = page;
    gameObject().setActive(true);
    if (!page) return;
    const std::optional<double> price = page->GetPaymentPrice(unlockedItems);
    // A price of 0 is valid, so hasPrice, not currentPrice, tells a free page from one without a
    // price.
    hasPrice = price.has_value();
    currentPrice = price.value_or(0.0);
    if (!hasPrice) {
        const Item* item = Shop::GetPreSelectedItem(page->identifier);
        engine::Log::error(
            "Shop: page \"{}\" (id {}) has no price for {}: its payment equation \"{}\" gives no number of 0 or "
            "more at {} bought, so the buy button stays off",
            page->name, page->identifier, item ? "\"" + item->Name() + "\"" : std::string("its next item"),
            page->payment->equation, unlockedItems);
    }
    if (engine::Label* c = cost.get()) c->setText(hasPrice ? Pelkin::Utils::ToShortString(currentPrice) : "");
    if (engine::Image* i = icon.get(); i && iconLookup)
        if (engine::SpritePtr sprite = iconLookup(page->payment->paymentIcon)) i->sprite = std::move(sprite);
    UpdateInteractivity();
}

void ButtonPayment::UpdateInteractivity() {
    engine::Button* b = button.get();
    if (!b || !currentPage) return;
    b->setInteractable(hasPrice && !Shop::IsReadOnly() &&
                       Shop::GetCurrencyAmount(currentPage->payment->paymentType) >= currentPrice);
    // Comes last to override the affordability test: with 500 in hand and a price of 100 the
    // button still goes off when the page has no pre-selected item. The text replaces the price,
    // which only UpdateVisual writes back.
    if (!Shop::GetPreSelectedItem(currentPage->identifier)) {
        b->setInteractable(false);
        if (engine::Label* c = cost.get()) c->setText(allUnlockPaymentText);
    }
}

void ButtonPayment::Pay() {
    if (!currentPage || !hasPrice) return;  // the missing price was named when the page was shown
    GravletCustomEvents::ShopPayment(currentPrice, currentPage->name);
    Shop::Pay(currentPage, currentPrice);
}

}  // namespace Pelkin::Shop::UI
