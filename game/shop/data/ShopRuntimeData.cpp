/*
 * Turns the shop's structure and item lists into one queryable model: which items exist, where
 * each sits, which is in use and what each page unlocks next. Construction gathers the items by
 * page, then runs a fixed chain of steps, each reading what the earlier ones left behind. Later
 * queries work from two tables: the page links, in page order, and the flat placement list, in
 * reverse order within a category. Both hold plain pointers to items and pages that this object
 * keeps alive, so its results must not outlive it. Progress and pre-selections go back to two save
 * files.
 */
#include "game/shop/data/ShopRuntimeData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/shop/data/DataReader.h"
#include "game/shop/data/ShopSaver.h"

#include <algorithm>

namespace Pelkin::Shop {
namespace {

// The result is used directly as an index, so `count` must be above zero; callers check for an
// empty candidate list or bound their loop by its size.
int drawIndex(std::size_t count) { return engine::Random::range(0, static_cast<int>(count)); }

}  // namespace

ShopRuntimeData::ShopRuntimeData(const ShopStructure& structure, const ConfigLinks& links) : persistent(true) {
    engine::GameObject::create("ShopSaver").addComponent<ShopSaver>();
    Initialize(structure, LoadItems(links));
}

// `persistent` and `readOnly` keep their default of false here.
ShopRuntimeData::ShopRuntimeData(const ShopStructure& structure, ItemLinks links) {
    OrderedMap<int, std::vector<Item*>> pages;
    for (auto& [pageId, items] : links) {
        std::vector<Item*>& list = pages.insert(pageId, {});
        for (auto& item : items) {
            // The plain pointer is taken before the move below, which leaves `item` empty. The
            // pointer stays good because moving a unique_ptr does not move the item itself.
            list.push_back(item.get());
            ownedItems.push_back(std::move(item));
        }
    }
    Initialize(structure, std::move(pages));
}

OrderedMap<int, std::vector<Item*>> ShopRuntimeData::LoadItems(const ConfigLinks& links) {
    std::vector<std::shared_ptr<ItemProgress>> loaded;
    const SaveFileRead<ItemProgress> file = DataReader::LoadJsonListFromFile<ItemProgress>(ItemFileName);
    // The flag is only ever raised: once either save file proves unreadable, nothing resets it,
    // and SaveProgression then refuses to write over that file.
    readOnly = readOnly || file.state == SaveFileState::Unreadable;
    for (const ItemProgress& saved : file.records) loaded.push_back(std::make_shared<ItemProgress>(saved));

    OrderedMap<int, std::vector<Item*>> result;
    for (const auto& [pageId, configs] : links) {
        if (result.contains(pageId)) continue;
        std::vector<Item*>& page = result.insert(pageId, {});
        for (const ItemConfig* config : configs) {
            // Matching goes by id, so a saved record follows its item even when the config order
            // changes. If a save holds an id twice, the first record wins.
            auto progress =
                std::find_if(loaded.begin(), loaded.end(), [&](const auto& p) { return p->configId == config->id; });
            std::shared_ptr<ItemProgress> found;
            if (progress != loaded.end()) {
                found = *progress;
            } else {
                found = std::make_shared<ItemProgress>(ItemProgress{config->id, config->baseValue, false});
                // The fresh record joins `loaded` so that a second listing of the same id finds
                // this very object. The check below compares progress pointers, not ids, and would
                // otherwise miss the duplicate.
                loaded.push_back(found);
            }
            // An id is in the shop once, on the first page that lists it.
            const bool taken = std::any_of(ownedItems.begin(), ownedItems.end(),
                                           [&](const auto& item) { return item->progress == found; });
            if (taken) continue;
            ownedItems.push_back(std::make_unique<Item>(config, found));
            page.push_back(ownedItems.back().get());
        }
    }
    return result;
}

// The order of steps matters. Pages are erased before placement, because placement stores pointers
// to them; default selection and pre-selection both search the placement list, so they come after
// it.
void ShopRuntimeData::Initialize(const ShopStructure& structure, OrderedMap<int, std::vector<Item*>> links) {
    for (const Category& category : structure.categories)
        categories.push_back(std::make_unique<Category>(category.Copy()));
    _links = std::move(links);
    RemoveDisabledItems();
    for (auto& category : categories) categoryList.push_back(category.get());
    PopulateItemInfos();
    SelectDefaultItems();
    PreSelectItems();
}

// Items go first, then the pages this leaves empty, then those pages in the categories. A category
// that loses all its pages still stays, so category indices keep matching the structure passed in.
void ShopRuntimeData::RemoveDisabledItems() {
    for (auto& [pageId, items] : _links) std::erase_if(items, [](const Item* item) { return !item->Enable(); });
    _links.retain([](int, const std::vector<Item*>& items) { return !items.empty(); });
    for (auto& category : categories) {
        auto& pages = category->pages;
        // Walking backwards keeps the indices still to be visited valid after an erase.
        for (std::size_t i = pages.size(); i-- > 0;)
            if (!_links.contains(pages[i]->identifier)) pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ShopRuntimeData::PopulateItemInfos() {
    std::vector<ItemInfo> pending;
    for (const auto& [pageId, items] : _links)
        for (Item* item : items) pending.push_back(ItemInfo{item, nullptr, nullptr, 0, pageId});

    for (std::size_t index = 0; index < categories.size(); ++index) {
        Category& category = *categories[index];
        // The backward walk allows erasing on the way and also sets the order of the result. With
        // page 1 holding A, B and page 2 holding C in one category, the entries come out as C, B,
        // A. Searches for a first match in this list therefore meet the last listed item first.
        for (std::size_t i = pending.size(); i-- > 0;) {
            auto page = std::find_if(category.pages.begin(), category.pages.end(),
                                     [&](const auto& p) { return p->identifier == pending[i].pageId; });
            if (page == category.pages.end()) continue;
            ItemInfo info = pending[i];
            info.category = &category;
            info.page = page->get();
            info.categoryIndex = static_cast<int>(index);
            itemInfos.push_back(info);
            // Removing a placed item means a page that appears in two categories counts for the
            // earlier one, and leaves just the unplaced items for the warning below.
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // These items stay in the page links, so GetItems still returns them, while lookups by item
    // report null or -1.
    for (const ItemInfo& dropped : pending)
        engine::Log::warning("Shop: page {} of item {} is in no category; the item is not in the shop", dropped.pageId,
                             dropped.item->Id());
}

// A category with nothing in use gets its first unlocked item in placement order; one with nothing
// unlocked is left without a selection.
void ShopRuntimeData::SelectDefaultItems() {
    for (auto& category : categories) {
        const bool anyUsed = std::any_of(itemInfos.begin(), itemInfos.end(), [&](const ItemInfo& info) {
            return info.category == category.get() && info.item->IsUsed();
        });
        if (anyUsed) continue;
        for (const ItemInfo& info : itemInfos)
            if (info.category == category.get() && info.item->IsMaxedOut()) {
                info.item->SetIsUsed(true);
                break;
            }
    }
}

void ShopRuntimeData::PreSelectItems() {
    std::vector<PreSelectedItem> saved = LoadPreSelectedItems();
    // Any usable saved entry replaces the drawing below for all pages; the two sources are not
    // mixed.
    if (!saved.empty()) {
        _preSelectedItems = std::move(saved);
        return;
    }
    for (const auto& link : _links) {
        const auto& pageId = link.first;
        auto info =
            std::find_if(itemInfos.begin(), itemInfos.end(), [&](const ItemInfo& i) { return i.pageId == pageId; });
        if (info == itemInfos.end()) continue;  // a page in no category has no place to unlock from
        // The item is null when everything on the page is unlocked, but the page still gets its
        // entry.
        _preSelectedItems.push_back({info->page, PreSelectItem(*info->page)});
    }
}

std::vector<PreSelectedItem> ShopRuntimeData::LoadPreSelectedItems() {
    const SaveFileRead<PreSelectedItemData> file =
        DataReader::LoadJsonListFromFile<PreSelectedItemData>(PreSelectedItemFileName);
    readOnly = readOnly || file.state == SaveFileState::Unreadable;
    const std::vector<PreSelectedItemData>& saved = file.records;
    std::vector<PreSelectedItem> result;
    // A save whose record count differs from the number of linked pages is rejected as a whole:
    // with 3 pages and 2 records the empty result makes the caller draw for all 3.
    if (saved.empty() || saved.size() != _links.size()) return result;
    for (const PreSelectedItemData& data : saved) {
        const ItemInfo* first = nullptr;
        const ItemInfo* exact = nullptr;
        for (const ItemInfo& info : itemInfos) {
            if (info.pageId != data.pageId) continue;
            if (!first) first = &info;
            if (!exact && info.item->Id() == data.itemId) exact = &info;
        }
        if (!first) continue;
        Page* page = (exact ? exact : first)->page;
        result.push_back({page, PreSelectItem(*page)});
    }
    return result;
}

// Candidates are the page's locked items in page order. With A unlocked and B, C locked, an
// ordered page gives B and a random one gives B or C.
Item* ShopRuntimeData::PreSelectItem(const Page& page) const {
    std::vector<Item*> candidates;
    if (const auto* items = _links.find(page.identifier))
        for (Item* item : *items)
            if (!item->IsMaxedOut()) candidates.push_back(item);
    if (candidates.empty()) return nullptr;
    return page.unlockRandomly ? candidates[static_cast<std::size_t>(drawIndex(candidates.size()))]
                               : candidates.front();
}

const std::vector<Item*>& ShopRuntimeData::GetItems(int pageId) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<Item*> kNone;
    if (const auto* items = _links.find(pageId)) return *items;
    engine::Log::error("Shop: no page with id {} has items", pageId);
    return kNone;
}

// Compares addresses, not ids, so a different Item object with the same id is not found. The
// returned pointer aims into `itemInfos`, which is not changed after construction.
const ItemInfo* ShopRuntimeData::FindInfo(const Item* item) const {
    for (const ItemInfo& info : itemInfos)
        if (info.item == item) return &info;
    return nullptr;
}

Page* ShopRuntimeData::GetPage(const Item* item) const {
    const ItemInfo* info = FindInfo(item);
    return info ? info->page : nullptr;
}

Category* ShopRuntimeData::GetCategory(const Item* item) const {
    const ItemInfo* info = FindInfo(item);
    return info ? info->category : nullptr;
}

Category* ShopRuntimeData::GetCategory(int categoryIndex) const {
    // The test is made on signed values, before the cast below would turn a negative index into a
    // huge one.
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(categories.size())) {
        engine::Log::error("Shop: category index {} is out of range (the shop has {})", categoryIndex,
                           categories.size());
        return nullptr;
    }
    return categories[static_cast<std::size_t>(categoryIndex)].get();
}

int ShopRuntimeData::GetCategoryIndex(const Item* item) const {
    const ItemInfo* info = FindInfo(item);
    return info ? info->categoryIndex : -1;
}

int ShopRuntimeData::GetPageId(const ItemCondition& condition) const {
    for (const ItemInfo& info : itemInfos)
        if (condition(*info.item)) return info.pageId;
    return -1;
}

std::vector<Item*> ShopRuntimeData::GetUnlockedItems(const InfoCondition& condition) const {
    std::vector<Item*> result;
    for (const ItemInfo& info : itemInfos)
        if (info.item->IsMaxedOut() && condition(info)) result.push_back(info.item);
    return result;
}

std::vector<Item*> ShopRuntimeData::GetUnlockedItems(int categoryIndex) const {
    // An index out of range matches no entry and gives an empty list, without the error line
    // GetCategory writes.
    return GetUnlockedItems([categoryIndex](const ItemInfo& info) { return info.categoryIndex == categoryIndex; });
}

std::vector<Item*> ShopRuntimeData::GetUnlockedItems() const {
    return GetUnlockedItems([](const ItemInfo&) { return true; });
}

std::vector<Item*> ShopRuntimeData::GetUnlockedItems(const Page& page) const {
    std::vector<Item*> result;
    // Reads the page links rather than the placement list, so the result is in page order, and an
    // unknown page logs an error through GetItems.
    for (Item* item : GetItems(page.identifier))
        if (item->IsMaxedOut()) result.push_back(item);
    return result;
}

Item* ShopRuntimeData::GetRandomLockedItem(const ItemCondition& condition) const {
    std::vector<Item*> candidates;
    for (const ItemInfo& info : itemInfos)
        if (!info.item->IsMaxedOut() && condition(*info.item)) candidates.push_back(info.item);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(drawIndex(candidates.size()))];
}

std::optional<std::vector<Item*>> ShopRuntimeData::GetDistinctLockedItems(int categoryIndex, int amount) const {
    std::vector<Item*> candidates;
    for (const ItemInfo& info : itemInfos)
        if (info.categoryIndex == categoryIndex && !info.item->IsMaxedOut()) candidates.push_back(info.item);
    // Asking for 0 gives an empty list, not nullopt; a negative amount gives nullopt.
    if (amount < 0 || static_cast<int>(candidates.size()) < amount) return std::nullopt;
    std::vector<Item*> drawn;
    for (int i = 0; i < amount; ++i) {
        const auto index = static_cast<std::size_t>(drawIndex(candidates.size()));
        drawn.push_back(candidates[index]);
        // Taking the drawn item out is what makes the draws distinct: 2 out of 3 draws from 3
        // candidates, then from 2. The size check above keeps the list from running empty.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return drawn;
}

Item* ShopRuntimeData::GetPreSelectedItem(int pageId) const {
    for (const PreSelectedItem& entry : _preSelectedItems)
        if (entry.page && entry.page->identifier == pageId) return entry.item;
    // Null has two meanings here: the page has no entry, or its entry has nothing left to unlock.
    return nullptr;
}

OrderedMap<Category*, Item*> ShopRuntimeData::GetUsedItems() const {
    OrderedMap<Category*, Item*> used;
    for (const ItemInfo& info : itemInfos) {
        if (!info.item->IsUsed()) continue;
        // The first used item in placement order keeps the selection and later ones are switched
        // off. Although the method is const, this changes the items themselves, so GetSelectedItem
        // can do so too.
        if (used.contains(info.category))
            info.item->SetIsUsed(false);
        else
            used.insert(info.category, info.item);
    }
    return used;
}

Item* ShopRuntimeData::GetSelectedItem(int categoryIndex) const {
    Category* category = GetCategory(categoryIndex);
    if (!category) return nullptr;
    const OrderedMap<Category*, Item*> used = GetUsedItems();
    Item* const* item = used.find(category);
    return item ? *item : nullptr;
}

void ShopRuntimeData::UpdatePreSelectedItem(const Item* item) {
    for (PreSelectedItem& entry : _preSelectedItems)
        if (entry.item == item) {
            // The new draw skips `item` only once it is maxed out, so its progress must be raised
            // before this call; an item still short of its maximum can be chosen again.
            entry.item = PreSelectItem(*entry.page);
            return;
        }
}

bool ShopRuntimeData::SaveProgression(const Item* unlockAhead) const {
    if (readOnly) return false;
    std::vector<ItemProgress> progresses;
    for (const auto& [pageId, items] : _links)
        for (const Item* item : items) {
            progresses.push_back(*item->progress);
            // The increment touches the copy just added, not the live progress: a value of 2 is
            // written as 3 and remains 2 in memory.
            if (item == unlockAhead) progresses.back().currentValue += 1;
        }
    const bool items = DataReader::WriteJsonListToFile(progresses, "itemProgresses", ItemFileName);

    std::vector<PreSelectedItemData> preSelections;
    // Pages with nothing left to unlock have a null item and are not written.
    for (const PreSelectedItem& entry : _preSelectedItems)
        if (entry.page && entry.item) preSelections.push_back({entry.page->identifier, entry.item->Id()});
    // This write is attempted even when the first one failed, so a false result can mean that one
    // of the two files was updated.
    const bool pre = DataReader::WriteJsonListToFile(preSelections, "preSelectedItemDataList", PreSelectedItemFileName);
    return items && pre;
}

}  // namespace Pelkin::Shop
