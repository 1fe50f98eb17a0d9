/*
 * Keeps one process-wide purchase list behind a mutex: Set replaces it whole and All returns a
 * copy, so callers can go on reading their result after the lock is released.
 */
#include "game/sdkfacade/UserPurchasedProducts.h"

#include <mutex>

namespace {
std::mutex productsMutex;
std::vector<PurchasedProduct> products;
}  // namespace

std::string_view toString(ProductType type) {
    switch (type) {
        case ProductType::Consumable:
            return "Consumable";
        case ProductType::NonConsumable:
            return "NonConsumable";
        case ProductType::Subscription:
            return "Subscription";
        case ProductType::Unknown:
            return "Unknown";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

std::vector<PurchasedProduct> UserPurchasedProducts::All() {
    std::lock_guard lock(productsMutex);
    return products;
}

void UserPurchasedProducts::Set(std::vector<PurchasedProduct> list) {
    std::lock_guard lock(productsMutex);
    products = std::move(list);
}
