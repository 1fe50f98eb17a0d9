#pragma once

#include "game/shop/data/Catalogue.h"
#include "game/shop/data/ItemConfig.h"

#include <optional>
#include <string>

namespace Pelkin::Shop {

/// The authored shop: the catalogue asset and the item list, as loaded from
/// assets/data/shop.json.
struct ShopCatalogue {
    ShopStructureScriptable structure;
    Items items;

    /// Parses and validates authored JSON. On failure returns nothing and puts
    /// in `error` what is wrong and where ("items[3].tags[1]: ...").
    static std::optional<ShopCatalogue> Parse(const std::string& jsonText, std::string& error);
    /// Reads and parses the asset `name` ("data/shop.json", or an absolute path); failures are logged with
    /// its name.
    static std::optional<ShopCatalogue> Load(const std::string& name);
};

}  // namespace Pelkin::Shop
