#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shop/data/Catalogue.h"

#include <functional>
#include <string>

namespace Pelkin::Shop::UI {

/// The buy button under a page: the page's price for what was bought so far;
/// enabled while the currency covers it, the page has something to unlock and
/// the shop can save what it sells. A page whose equation gives no price (no
/// number, or a negative one) keeps it off, with an error line.
class ButtonPayment : public engine::Component {
public:
    engine::ObjectRef<engine::Button> button;
    engine::ObjectRef<engine::Label> cost;
    engine::ObjectRef<engine::Image> icon;
    std::string allUnlockPaymentText = "All items unlocked!";
    Page* currentPage = nullptr;
    double currentPrice = 0.0;
    /// Whether the current page's equation gave a price (currentPrice is 0 when not).
    bool hasPrice = false;
    /// Turns a page's payment icon name into a sprite (scene data).
    std::function<engine::SpritePtr(const std::string&)> iconLookup;

    void UpdateVisual(Page* page, int unlockedItems);
    void UpdateInteractivity();
    /// Sends "shop_payment", then asks the shop to take the price; nothing
    /// without a price.
    void Pay();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _clickId = 0;
};

}  // namespace Pelkin::Shop::UI
