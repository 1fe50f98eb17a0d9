#include "game/shop/ui/ButtonPayment.h"

#include "engine/core/GameObject.h"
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
    currentPrice = page->GetPaymentValue(unlockedItems);
    if (engine::Label* c = cost.get()) c->setText(Pelkin::Utils::ToShortString(currentPrice));
    if (engine::Image* i = icon.get(); i && iconLookup)
        if (engine::SpritePtr sprite = iconLookup(page->payment->paymentIcon)) i->sprite = std::move(sprite);
    UpdateInteractivity();
}

void ButtonPayment::UpdateInteractivity() {
    engine::Button* b = button.get();
    if (!b || !currentPage) return;
    b->setInteractable(Shop::GetCurrencyAmount(currentPage->payment->paymentType) >= currentPrice);
    if (!Shop::GetPreSelectedItem(currentPage->identifier)) {
        b->setInteractable(false);
        if (engine::Label* c = cost.get()) c->setText(allUnlockPaymentText);
    }
}

void ButtonPayment::Pay() {
    if (!currentPage) return;
    GravletCustomEvents::ShopPayment(currentPrice, currentPage->name);
    Shop::Pay(currentPage, currentPrice);
}

}  // namespace Pelkin::Shop::UI
