#pragma once

#include "game/shop/data/Catalogue.h"
#include "game/shop/data/IDuplicable.h"
#include "game/shop/data/ShopEnums.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Pelkin::Shop {

/// An authored item: a ball skin or a trail. Shared, read-only, at run time.
struct ItemConfig : IDuplicable {
    std::string name;
    int id = 0;
    std::vector<Label> tags;
    ImageRef icon;
    TemplateRef preview3D;
    TemplateRef skinObject;
    double baseValue = 0.0;
    double maxValue = 1.0;
    bool enable = true;

    /// A new config with equal fields and its own tag list.
    std::unique_ptr<IDuplicable> Copy() const override { return std::make_unique<ItemConfig>(*this); }
    /// Whether `label` is among the tags.
    bool HasTag(Label label) const { return std::find(tags.begin(), tags.end(), label) != tags.end(); }
};

/// The full item list asset. The configs must stay where they are while the
/// shop runs: items point at them.
template <typename T>
struct ItemsOf {
    int id = 0;
    std::vector<T> items;
};

/// The item list the game uses.
using Items = ItemsOf<ItemConfig>;

}  // namespace Pelkin::Shop
