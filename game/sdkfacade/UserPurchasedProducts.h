#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Kinds of store products.
enum class ProductType { Consumable, NonConsumable, Subscription, Unknown };

/// Name of a product type: "Consumable", "NonConsumable", "Subscription" or "Unknown".
std::string_view toString(ProductType type);

/// One product the user has bought.
struct PurchasedProduct {
    std::string ProductId;  ///< store id; may be empty
    ProductType Type = ProductType::Unknown;
    std::optional<double> LocalizedPrice;  ///< price in the store's currency, when the store gave one
    std::string IsoCurrencyCode;           ///< currency of the price; may be empty
};

/// The user's purchases as the store reports them.
class UserPurchasedProducts {
public:
    /// Every purchase, oldest first; empty when there are none. Safe from any thread.
    static std::vector<PurchasedProduct> All();
    /// Replaces the list (backends, after the store answered).
    static void Set(std::vector<PurchasedProduct> products);
};
