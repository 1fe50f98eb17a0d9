#pragma once

#include "game/shop/data/ShopEnums.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pelkin::Shop {

/// Name of an image in the assets (an icon or sprite).
using ImageRef = std::string;
/// Name of an object template in the assets.
using TemplateRef = std::string;

/// Settings of a page's buy button.
struct Payment {
    bool usePayment = false;
    PaymentType paymentType = PaymentType::Coin;
    ImageRef paymentIcon;
    std::string equation = "150*x + 150";
};

/// Settings of a page's rewarded-video button.
struct Reward {
    bool useReward = false;
    RewardType rewardType = RewardType::Coin;
    ImageRef rewardIcon;
    std::string equation = "150*x + 150";
};

/// Optional text shown beside a page's buttons.
struct Message {
    bool useMessage = false;
    std::string text;
};

/// A page of items in a category. Read-only at run time; shared between the
/// authored catalogue and its run-time copies.
struct Page {
    std::string name;
    int identifier = 0;
    bool unlockRandomly = true;
    std::shared_ptr<Payment> payment = std::make_shared<Payment>();
    std::shared_ptr<Reward> reward = std::make_shared<Reward>();
    std::shared_ptr<Message> message = std::make_shared<Message>();
    int row = 3;
    int column = 3;

    /// Price of the buy button after `unlockedItems` purchases (0 when the
    /// equation gives no number; sellers use GetPaymentPrice).
    double GetPaymentValue(double unlockedItems) const;
    /// The buy button's price after `unlockedItems` purchases, or nothing when
    /// the equation gives no finite number of 0 or more: such a page sells
    /// nothing for coins, rather than for free or for a gain.
    std::optional<double> GetPaymentPrice(double unlockedItems) const;
    /// Amount of the reward button after `unlockedItems` rewards.
    double GetRewardValue(double unlockedItems) const;
    /// Evaluates `equation` with every lowercase x replaced by the count; 0
    /// when it does not parse or gives no finite number.
    static double GetValue(const std::string& equation, double unlockedItems);
    /// GetValue without the fallback: nothing when the equation does not
    /// parse or gives no finite number.
    static std::optional<double> TryGetValue(const std::string& equation, double unlockedItems);
    /// A new page with the same fields; payment, reward and message are shared.
    std::shared_ptr<Page> Copy() const;
};

/// A named group of pages (a shop tab).
struct Category {
    std::string name;
    ImageRef icon;
    std::vector<std::shared_ptr<Page>> pages;

    /// Same name and icon, a new page list holding the same pages.
    Category Copy() const;
};

/// The catalogue: its categories in order (the position is the category index).
struct ShopStructure {
    std::vector<Category> categories;
};

/// The named data asset that holds the catalogue.
struct ShopStructureScriptable {
    int uniqueId = 0;
    ShopStructure shopStructure;
};

}  // namespace Pelkin::Shop
