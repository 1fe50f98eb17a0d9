/*
 * Turns the development settings file into a DevBackendSettings and back. load finds and reads the
 * text, parse turns it into JSON and fromJson fills the fields; when the file or its JSON cannot
 * be had, the result is default settings rather than an error. The plain fields go through the
 * RemoteRecord table, while the purchase list, which that table does not name, is read and written
 * by hand.
 */
#include "game/sdkfacade/DevBackendSettings.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonLimits.h"
#include "game/sdkfacade/GravletCore.h"

namespace {

// Compares with toString, so the accepted names are exactly those toJson writes. The text
// "Unknown" is a valid match; nullopt means that no type has this name.
std::optional<ProductType> productType(const std::string& name) {
    for (auto type :
         {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription, ProductType::Unknown})
        if (toString(type) == name) return type;
    return std::nullopt;
}

// Bad input costs as little as possible: a value that is no list gives no purchases, an entry that
// is no object is skipped, and a bad member leaves that field at its default while the purchase is
// kept.
std::vector<PurchasedProduct> readPurchases(const nlohmann::ordered_json& list) {
    std::vector<PurchasedProduct> products;
    if (!list.is_array()) {
        engine::Log::warning("{0}: \"purchases\" is not a list; no purchases are used", DevBackendSettings::FileName);
        return products;
    }
    for (const auto& entry : list) {
        if (!entry.is_object()) {
            engine::Log::warning("{0}: a purchase is not an object; skipped", DevBackendSettings::FileName);
            continue;
        }
        PurchasedProduct product;
        if (auto id = entry.find("id"); id != entry.end() && id->is_string()) product.ProductId = *id;
        if (auto type = entry.find("type"); type != entry.end()) {
            const auto known = type->is_string() ? productType(type->get<std::string>()) : std::nullopt;
            if (known)
                product.Type = *known;
            else
                engine::Log::warning("{0}: purchase type {1} is unknown; Unknown is used", DevBackendSettings::FileName,
                                     type->dump());
        }
        if (auto price = entry.find("price"); price != entry.end() && price->is_number())
            product.LocalizedPrice = price->get<double>();
        if (auto currency = entry.find("currency"); currency != entry.end() && currency->is_string())
            product.IsoCurrencyCode = *currency;
        products.push_back(std::move(product));
    }
    return products;
}

}  // namespace

AdOverlay::Forced DevBackendSettings::forced() const {
    if (rewardedForcedResult == "none" || rewardedForcedResult.empty()) return AdOverlay::Forced::None;
    if (rewardedForcedResult == "watched") return AdOverlay::Forced::Watched;
    if (rewardedForcedResult == "closed") return AdOverlay::Forced::Closed;
    engine::Log::warning("{0}: rewardedForcedResult \"{1}\" is not none, watched or closed; none is used", FileName,
                         rewardedForcedResult);
    return AdOverlay::Forced::None;
}

DevBackendSettings DevBackendSettings::load() {
    const std::string& folder = engine::DataFolder();
    if (folder.empty()) return {};
    // The name is appended as it is, so the folder path has to end with its own separator.
    const auto text = engine::ReadTextFile(folder + FileName);
    if (!text) return {};
    return parse(*text);
}

DevBackendSettings DevBackendSettings::parse(std::string_view text) {
    const auto json = engine::parseJsonWithin(text, FileName);
    if (!json) return {};
    return fromJson(*json);
}

DevBackendSettings DevBackendSettings::fromJson(const nlohmann::ordered_json& json) {
    DevBackendSettings settings = readRemoteRecord<DevBackendSettings>(json, FileName);
    // The check comes first because the JSON may be of another kind, such as a list, which has no
    // members to look up.
    if (json.is_object())
        if (auto purchases = json.find("purchases"); purchases != json.end())
            settings.purchases = readPurchases(*purchases);
    return settings;
}

nlohmann::ordered_json DevBackendSettings::toJson() const {
    nlohmann::ordered_json json = remoteRecordToJson(*this);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& product : purchases) {
        nlohmann::ordered_json entry = {{"id", product.ProductId}, {"type", toString(product.Type)}};
        // A price that is not set is left out, so reading the JSON back leaves it unset instead of
        // turning it into 0.
        if (product.LocalizedPrice) entry["price"] = *product.LocalizedPrice;
        entry["currency"] = product.IsoCurrencyCode;
        list.push_back(std::move(entry));
    }
    json["purchases"] = std::move(list);
    return json;
}
