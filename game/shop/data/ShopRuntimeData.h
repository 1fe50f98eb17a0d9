#pragma once

#include "game/shop/data/Catalogue.h"
#include "game/shop/data/Item.h"
#include "game/shop/data/OrderedMap.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Pelkin::Shop {

/// The run-time view of the catalogue: category copies without empty pages,
/// the items of each page with their progress, where each item sits, and the
/// item each page's next unlock gives.
class ShopRuntimeData {
public:
    /// Page id → the configs listed on it, in the order pages are met.
    using ConfigLinks = OrderedMap<int, std::vector<const ItemConfig*>>;
    /// Page id → ready-made items, handed over to the runtime data.
    using ItemLinks = OrderedMap<int, std::vector<std::unique_ptr<Item>>>;
    using ItemCondition = std::function<bool(const Item&)>;
    using InfoCondition = std::function<bool(const ItemInfo&)>;

    static constexpr const char* ItemFileName = "ITEM_SAVE";
    static constexpr const char* PreSelectedItemFileName = "PRESELECTED_ITEM_SAVE";

    /// Builds from item definitions: creates the "ShopSaver" object and
    /// restores the saved progress and pre-selections; a save that cannot be
    /// read makes the runtime data read-only.
    ShopRuntimeData(const ShopStructure& structure, const ConfigLinks& links);
    /// Builds from ready items: no loading, no saver object.
    ShopRuntimeData(const ShopStructure& structure, ItemLinks links);

    /// The page's items in page order; an unknown id is an error (empty list).
    const std::vector<Item*>& GetItems(int pageId) const;
    Page* GetPage(const Item* item) const;
    Category* GetCategory(const Item* item) const;
    /// The category at `categoryIndex`, or null (with an error line) out of range.
    Category* GetCategory(int categoryIndex) const;
    const std::vector<Category*>& GetCategories() const { return categoryList; }
    /// Category index of the item, -1 when it is not in the shop.
    int GetCategoryIndex(const Item* item) const;
    /// Page id of the first item satisfying `condition`, -1 when none.
    int GetPageId(const ItemCondition& condition) const;
    std::vector<Item*> GetUnlockedItems(int categoryIndex) const;
    std::vector<Item*> GetUnlockedItems() const;
    std::vector<Item*> GetUnlockedItems(const Page& page) const;
    std::vector<Item*> GetUnlockedItems(const InfoCondition& condition) const;
    /// A random locked item satisfying `condition`, or null.
    Item* GetRandomLockedItem(const ItemCondition& condition) const;
    /// `amount` different locked items of the category in drawing order, or
    /// nothing when it has fewer locked items.
    std::optional<std::vector<Item*>> GetDistinctLockedItems(int categoryIndex, int amount) const;
    /// The item the next unlock on the page gives, or null.
    Item* GetPreSelectedItem(int pageId) const;
    /// Category → its selected item; clears any second selection in a category.
    OrderedMap<Category*, Item*> GetUsedItems() const;
    /// The selected item of the category, or null.
    Item* GetSelectedItem(int categoryIndex) const;
    /// Draws the next pre-selection of the page whose pre-selected item was `item`.
    void UpdatePreSelectedItem(const Item* item);
    /// Writes the progress of every item and the pre-selections, with
    /// `unlockAhead` (when given) one amount further than it is: a bought item
    /// whose unlock is still to come. Writes nothing when read-only; false
    /// then, or when a file could not be written.
    bool SaveProgression(const Item* unlockAhead = nullptr) const;
    /// Built from item definitions: the shop's state lives in its save files,
    /// and changes that cost the player are saved at once.
    bool Persistent() const { return persistent; }
    /// A save file could not be read: it is kept as it is, so nothing is
    /// saved for the rest of the run.
    bool ReadOnly() const { return readOnly; }

    /// Every item placed in a category: categories in order, and within one
    /// the items in reverse page order.
    const std::vector<ItemInfo>& ItemInfos() const { return itemInfos; }
    const std::vector<PreSelectedItem>& PreSelectedItems() const { return _preSelectedItems; }

private:
    OrderedMap<int, std::vector<Item*>> LoadItems(const ConfigLinks& links);
    void Initialize(const ShopStructure& structure, OrderedMap<int, std::vector<Item*>> links);
    void RemoveDisabledItems();
    void PopulateItemInfos();
    void SelectDefaultItems();
    void PreSelectItems();
    std::vector<PreSelectedItem> LoadPreSelectedItems();
    Item* PreSelectItem(const Page& page) const;
    const ItemInfo* FindInfo(const Item* item) const;

    std::vector<std::unique_ptr<Category>> categories;
    std::vector<Category*> categoryList;
    OrderedMap<int, std::vector<Item*>> _links;
    std::vector<PreSelectedItem> _preSelectedItems;
    std::vector<ItemInfo> itemInfos;
    std::vector<std::unique_ptr<Item>> ownedItems;
    bool persistent = false;
    bool readOnly = false;
};

}  // namespace Pelkin::Shop
