/*
 * Feeds the shop its item lists and settles its money requests against CurrencyManager's coin
 * balance. Awake sorts the configured items into lists by tag and initialises the shop. Start then
 * registers the handlers through which the shop asks for the balance, takes a price or grants a
 * reward, and OnDestroy removes them. PaymentMethod and GetReward both change the balance, refresh
 * the label and then save.
 */
#include "game/shop/ui/ShopManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include "game/flow/CurrencyManager.h"
#include "game/shop/data/Shop.h"

#include <cmath>
#include <limits>
#include <string>

using namespace Pelkin::Shop;

namespace {

// Prices and rewards come from equations; a huge or non-finite value must not
// wrap the 32-bit balance.
std::int64_t truncated(double quantity) {
    // Positive infinity saturates; NaN and negative infinity fail the comparison and give 0.
    if (!std::isfinite(quantity)) return quantity > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
    const double t = std::trunc(quantity);
    if (t > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t < static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int64_t>(t);
}

}  // namespace

// Once the shop is initialised, a later ShopManager returns here and changes nothing. The lists
// hold pointers into _items rather than copies, hence the loop by reference.
void ShopManager::Awake() {
    if (Shop::IsInit()) return;
    if (!_shopStructure || !_items) {
        engine::Log::error("ShopManager: no catalogue or item list set; the shop stays closed");
        return;
    }
    ShopRuntimeData::ConfigLinks links;
    std::vector<const ItemConfig*> balls;
    std::vector<const ItemConfig*> trails;
    for (const ItemConfig& config : _items->items) {
        // A ball needs the Common tag as well, while a trail is taken on its own tag. The tests
        // are independent, so an item that passes both goes into both lists.
        if (config.HasTag(Label::Ball) && config.HasTag(Label::Common)) balls.push_back(&config);
        if (config.HasTag(Label::Trail)) trails.push_back(&config);
    }
    // Balls go under 0, the index UpdateNotification uses for their category, and trails under 1.
    links.insert(0, std::move(balls));
    links.insert(1, std::move(trails));
    Shop::Initialize(_shopStructure->shopStructure, links);
}

void ShopManager::Start() {
    _currencyId = Shop::AddAskForCurrency([this](PaymentType type) { return GetCurrency(type); });
    _payId = Shop::AddAskToPay([this](PaymentType type, double quantity) { return PaymentMethod(type, quantity); });
    _rewardId = Shop::AddAskToReward([this](RewardType type, double quantity) { return GetReward(type, quantity); });
    UpdateCurrencyLabel();
    // Awake leaves the shop uninitialised when its data is missing, so the unlocked items are
    // asked for only after this check.
    if (Shop::IsInit()) UpdateNotification(static_cast<int>(Shop::GetUnlockedItems(0).size()) + 1);
}

// The handlers capture this, so they must not outlive the component.
void ShopManager::OnDestroy() {
    Shop::RemoveAskForCurrency(_currencyId);
    Shop::RemoveAskToPay(_payId);
    Shop::RemoveAskToReward(_rewardId);
}

void ShopManager::Show() { Shop::Show(nullptr); }

double ShopManager::GetCurrency(PaymentType type) {
    switch (type) {
        case PaymentType::RV:
            return 1.0;
        case PaymentType::Coin:
            // A coin query also refreshes the label, so it picks up balance changes made
            // elsewhere.
            UpdateCurrencyLabel();
            return CurrencyManager::Amount;
    }
    engine::Log::error("ShopManager: unknown payment type {}", static_cast<int>(type));
    return 0.0;
}

bool ShopManager::PaymentMethod(PaymentType, double quantity) {
    // A negative price would add coins for an item, and one that is not a number would pass any test.
    if (!std::isfinite(quantity) || quantity < 0) {
        engine::Log::error("ShopManager: {} is no price; no coins are taken or given", quantity);
        return false;
    }
    // The fraction is dropped before the test: a price of 99.9 costs 99 and passes with a balance
    // of 99. After the test the price lies between 0 and the balance, so the subtraction cannot go
    // below zero.
    const std::int64_t price = truncated(quantity);
    if (CurrencyManager::Amount < price) return false;
    CurrencyManager::Amount = static_cast<std::int32_t>(CurrencyManager::Amount - price);
    UpdateCurrencyLabel();
    CurrencyManager::Save();
    UpdateNotification(static_cast<int>(Shop::GetUnlockedItems(0).size()));
    return true;
}

bool ShopManager::GetReward(RewardType, double quantity) {
    if (!std::isfinite(quantity) || quantity < 0) {
        engine::Log::error("ShopManager: {} is no reward; no coins are given or taken", quantity);
        return false;
    }
    // Added in 64 bits and clamped afterwards, so a full balance stays full instead of wrapping:
    // 2,147,483,000 plus 1,000 is stored as 2,147,483,647.
    const std::int64_t sum = static_cast<std::int64_t>(CurrencyManager::Amount) + truncated(quantity);
    CurrencyManager::Amount =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    UpdateCurrencyLabel();
    CurrencyManager::Save();
    return true;
}

void ShopManager::UpdateCurrencyLabel() {
    if (engine::Label* label = _currencyLabel.get()) label->setText(std::to_string(CurrencyManager::Amount));
}

// Takes the price from the first page of category 0, worked out for the given item count.
void ShopManager::UpdateNotification(int unlockedItems) {
    engine::GameObject* badge = _notificationShop.get();
    if (!badge) return;
    Category* balls = Shop::GetCategory(0);
    if (!balls || balls->pages.empty()) {
        engine::Log::error("ShopManager: the catalogue has no balls page; the badge stays hidden");
        badge->setActive(false);
        return;
    }
    const Page& page = *balls->pages.front();
    const std::optional<double> price = page.GetPaymentPrice(unlockedItems);
    if (!price)
        engine::Log::error("ShopManager: the balls page \"{}\" has no price (equation \"{}\"); the badge stays hidden",
                           page.name, page.payment->equation);
    // The empty price is tested first, so it is not dereferenced. A balance equal to the price is
    // enough.
    badge->setActive(price && CurrencyManager::Amount >= *price);
}
