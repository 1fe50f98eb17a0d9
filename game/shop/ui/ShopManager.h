#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Label.h"
#include "game/shop/data/Catalogue.h"
#include "game/shop/data/ItemConfig.h"
#include "game/shop/data/ShopEnums.h"

/// Connects the shop to the game: initialises it from the catalogue once per
/// process, answers its currency, payment and reward requests with the coin
/// balance, and keeps the coin label and the shop badge up to date.
class ShopManager : public engine::Component {
public:
    /// The catalogue (scene data; must outlive the shop, which keeps pointers into it).
    const Pelkin::Shop::ShopStructureScriptable* _shopStructure = nullptr;
    /// The full item list (scene data; must outlive the shop).
    const Pelkin::Shop::Items* _items = nullptr;
    /// Shows the coin balance.
    engine::ObjectRef<engine::Label> _currencyLabel;
    /// Shown while the balance covers the next ball's price.
    engine::ObjectRef<engine::GameObject> _notificationShop;

    /// Opens the shop on its current category.
    void Show();
    /// A rewarded video counts as affordable (1); coins answer the balance.
    double GetCurrency(Pelkin::Shop::PaymentType type);
    /// Takes `quantity` (truncated) in coins whatever the type; false when the
    /// balance is short, and (with an error line) when `quantity` is negative
    /// or not finite: a price never adds coins.
    bool PaymentMethod(Pelkin::Shop::PaymentType type, double quantity);
    /// Adds `quantity` (truncated) in coins whatever the type; false, with an
    /// error line, when it is negative or not finite (a reward never takes coins).
    bool GetReward(Pelkin::Shop::RewardType type, double quantity);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateCurrencyLabel();
    void UpdateNotification(int unlockedItems);
    engine::SubscriptionId _payId = 0;
    engine::SubscriptionId _rewardId = 0;
    engine::SubscriptionId _currencyId = 0;
};
