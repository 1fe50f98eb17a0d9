#pragma once

#include "game/shop/data/Catalogue.h"
#include "game/shop/data/ItemConfig.h"

#include <memory>
#include <vector>

namespace Pelkin::Shop {

/// Saved progress of one item.
struct ItemProgress {
    int configId = 0;
    double currentValue = 0.0;
    bool isUsed = false;
};

/// A shop item at run time: an authored config joined with its progress. It
/// owns neither (the progress is shared with the saved list). Items are
/// compared by identity.
template <typename T, typename U>
class ItemOf {
public:
    ItemOf(const T* config, std::shared_ptr<U> progress) : config(config), progress(std::move(progress)) {}
    ItemOf(const ItemOf&) = delete;
    ItemOf& operator=(const ItemOf&) = delete;

    const T* const config;
    const std::shared_ptr<U> progress;

    int Id() const { return config->id; }
    const std::string& Name() const { return config->name; }
    const std::vector<Label>& Tags() const { return config->tags; }
    const ImageRef& Icon() const { return config->icon; }
    const TemplateRef& Preview3D() const { return config->preview3D; }
    const TemplateRef& SkinObject() const { return config->skinObject; }
    bool Enable() const { return config->enable; }
    double BaseAmount() const { return config->baseValue; }
    double MaxAmount() const { return config->maxValue; }
    /// Amount owned so far.
    double Amount() const { return progress->currentValue; }
    void SetAmount(double amount) { progress->currentValue = amount; }
    /// Whether this is the selected item of its category.
    bool IsUsed() const { return progress->isUsed; }
    void SetIsUsed(bool used) { progress->isUsed = used; }
    /// Unlocked: the amount reached the maximum.
    bool IsMaxedOut() const { return Amount() >= MaxAmount(); }
};

/// The item type every part of the game uses.
using Item = ItemOf<ItemConfig, ItemProgress>;

/// Where an item sits in the catalogue.
struct ItemInfo {
    Item* item = nullptr;
    Category* category = nullptr;
    Page* page = nullptr;
    int categoryIndex = 0;
    int pageId = 0;
};

/// The item the next unlock on `page` gives (none when all are unlocked).
struct PreSelectedItem {
    Page* page = nullptr;
    Item* item = nullptr;
};

/// Saved form of a pre-selection.
struct PreSelectedItemData {
    int pageId = 0;
    int itemId = 0;
};

}  // namespace Pelkin::Shop
