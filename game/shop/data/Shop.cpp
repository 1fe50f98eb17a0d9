/*
 * Forms the static front of the shop: it holds one ShopRuntimeData, forwards queries to it and
 * carries requests and events between the shop and the rest of the game. Initialize has to run
 * before the data queries, which otherwise log an error and return null, -1 or an empty result. A
 * purchase takes two steps: Pay asks the registered answer and raises paymentSucceeded, and
 * UnlockItem, which Pay does not call itself, raises the item's amount and saves. Nothing here
 * takes a lock.
 */
#include "game/shop/data/Shop.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Pelkin::Shop {
namespace {

// Holds the callbacks for one kind of request in the order they were added. After adding A (id 1)
// and B (id 2), B answers; removing id 2 hands the requests back to A. Ids start at 1, so 0 never
// names an entry.
template <typename Answer>
struct RequestHook {
    std::vector<std::pair<engine::SubscriptionId, Answer>> answers;
    engine::SubscriptionId lastId = 0;

    engine::SubscriptionId add(Answer answer) {
        answers.emplace_back(++lastId, std::move(answer));
        return lastId;
    }
    void remove(engine::SubscriptionId id) {
        std::erase_if(answers, [id](const auto& entry) { return entry.first == id; });
    }
    // Only the last registered answer runs: with two registered, running both
    // would charge or reward twice for one request.
    const Answer* last() const { return answers.empty() ? nullptr : &answers.back().second; }
};

struct ShopState {
    std::unique_ptr<ShopRuntimeData> data;
    RequestHook<Shop::PayRequest> askToPay;
    RequestHook<Shop::RewardRequest> askToReward;
    RequestHook<Shop::CurrencyRequest> askForCurrency;
};

// Built on first use, so an answer can be registered before Initialize and even from another
// file's static initialiser.
ShopState& state() {
    static ShopState s;
    return s;
}

}  // namespace

engine::SubscriptionId Shop::AddAskToPay(PayRequest answer) { return state().askToPay.add(std::move(answer)); }
void Shop::RemoveAskToPay(engine::SubscriptionId id) { state().askToPay.remove(id); }
engine::SubscriptionId Shop::AddAskToReward(RewardRequest answer) { return state().askToReward.add(std::move(answer)); }
void Shop::RemoveAskToReward(engine::SubscriptionId id) { state().askToReward.remove(id); }
engine::SubscriptionId Shop::AddAskForCurrency(CurrencyRequest answer) {
    return state().askForCurrency.add(std::move(answer));
}
void Shop::RemoveAskForCurrency(engine::SubscriptionId id) { state().askForCurrency.remove(id); }

bool Shop::IsInit() { return state().data != nullptr; }

bool Shop::IsReadOnly() { return state().data && state().data->ReadOnly(); }

// Logs on each call made without data. Code for which missing data is a normal case reads
// state().data directly and stays silent.
ShopRuntimeData* Shop::RuntimeData() {
    if (!state().data) engine::Log::error(NotInitializedError);
    return state().data.get();
}

// The new data is fully built before the assignment destroys the old one. Registered answers and
// event subscribers are kept, unlike in Reset.
void Shop::Initialize(const ShopStructure& structure, const ShopRuntimeData::ConfigLinks& links) {
    if (IsInit()) engine::Log::warning("Shop: initialised a second time; the first runtime data is replaced");
    state().data = std::make_unique<ShopRuntimeData>(structure, links);
}

void Shop::Initialize(const ShopStructure& structure, ShopRuntimeData::ItemLinks links) {
    if (IsInit()) engine::Log::warning("Shop: initialised a second time; the first runtime data is replaced");
    state().data = std::make_unique<ShopRuntimeData>(structure, std::move(links));
}

// Drops the runtime data, the request answers and the event subscribers without saving.
// Subscription ids for answers start again at 1 afterwards, so an id obtained before the reset
// must not be used to remove an answer.
void Shop::Reset() {
    state() = ShopState{};
    itemUnlocked.clear();
    selectionChanged.clear();
    pageChanged.clear();
    categoryChanged.clear();
    askToShow.clear();
    askToHide.clear();
    askForInteractivityUpdate.clear();
    paymentSucceeded.clear();
    rewardSucceeded.clear();
    askForRewardAnimation.clear();
}

void Shop::Show(Category* category) { askToShow.raise(category); }
void Shop::Hide() { askToHide.raise(); }

// The -1 means that no answer is registered, which keeps it apart from a real balance of 0.
double Shop::GetCurrencyAmount(PaymentType type) {
    const CurrencyRequest* answer = state().askForCurrency.last();
    return answer ? (*answer)(type) : -1.0;
}

void Shop::Pay(Page* page, double quantity) {
    if (!page) return;
    // NaN compares false with everything, so the sign test alone would let it through. A quantity
    // of 0 passes and is still put to the answer; -50 is logged and dropped.
    if (!std::isfinite(quantity) || quantity < 0) {
        engine::Log::error("Shop: page \"{}\" (id {}) asks {} for its item, which is no price; nothing is paid",
                           page->name, page->identifier, quantity);
        return;
    }
    // Checked before anything is written: with nobody to take the payment, the save files stay as
    // they are.
    const PayRequest* answer = state().askToPay.last();
    if (!answer) return;
    // The bought item is on disk before the coins are taken: a kill between
    // the two, or during the roulette before the unlock, then leaves the item
    // owned rather than the coins gone for nothing.
    ShopRuntimeData* data = state().data.get();
    // Stays null when the data is not persistent. The saving steps are then skipped and the answer
    // alone decides the outcome.
    Item* bought = data && data->Persistent() ? data->GetPreSelectedItem(page->identifier) : nullptr;
    if (bought && !data->SaveProgression(bought)) {
        engine::Log::error("Shop: \"{}\" cannot be saved, so it is not sold and nothing is paid", bought->Name());
        return;
    }
    // The item's amount in memory is still unchanged here, which is why the plain SaveProgression
    // after a refusal writes the state without the purchase.
    if ((*answer)(page->payment->paymentType, quantity))
        paymentSucceeded.raise(page);
    else if (bought)
        data->SaveProgression();  // refused: the files go back to what is owned
}

// Nothing is saved ahead of the request, unlike in Pay. A missing answer and a refusal look the
// same to the caller: no event is raised.
void Shop::Reward(Page* page, double quantity) {
    if (!page) return;
    const RewardRequest* answer = state().askToReward.last();
    if (answer && (*answer)(page->reward->rewardType, quantity)) rewardSucceeded.raise(page);
}

void Shop::ChangeShopInteractivity(bool enable) { askForInteractivityUpdate.raise(enable); }
void Shop::NotifyCategoryChanged(Category* category, int pageIndex) { categoryChanged.raise(category, pageIndex); }
void Shop::NotifyPageChanged(Page* page, Category* category) { pageChanged.raise(page, category); }

// The order matters: the amount changes first so that itemUnlocked subscribers see the new value,
// the next pre-selection follows, and the save comes last so that it includes both and whatever
// the subscribers changed.
void Shop::UnlockItem(Item* item, bool autoSelect, bool updatePreSelectedItem) {
    if (!item) {
        engine::Log::error("Shop: UnlockItem without an item (the page has nothing left to unlock)");
        return;
    }
    // Adds one step rather than jumping to the maximum. With a maxValue of 3, an item at 0 needs
    // three unlocks before IsMaxedOut holds.
    item->SetAmount(item->Amount() + 1);
    itemUnlocked.raise(item, autoSelect);
    if (updatePreSelectedItem)
        if (ShopRuntimeData* data = RuntimeData()) data->UpdatePreSelectedItem(item);
    // Saved at once, with the selection the tile has just made: a kill or a
    // crash before the next pause must not lose what was paid for.
    if (ShopRuntimeData* data = state().data.get(); data && data->Persistent()) data->SaveProgression();
}

// With no pre-selected item, null is passed on and UnlockItem logs it and changes nothing.
void Shop::UnlockPreSelectedItem(int pageId, bool autoSelect) {
    UnlockItem(GetPreSelectedItem(pageId), autoSelect, true);
}

// Touches this one item only: deselecting the previous item takes a call of its own with false.
// The flag is set before the event so that subscribers read the new state, and nothing is saved
// here.
void Shop::UpdateItemSelectionState(Item* item, bool isSelected) {
    if (!item) return;
    item->SetIsUsed(isSelected);
    selectionChanged.raise(item, isSelected);
}

void Shop::LaunchRewardAnimation(engine::Transform* source, double amount, RewardType type) {
    askForRewardAnimation.raise(source, amount, type);
}

Page* Shop::GetPage(const Item* item) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetPage(item) : nullptr;
}

// The result is a reference, so the fallback has to be a static list that outlives the call.
const std::vector<Item*>& Shop::GetItems(int pageId) {
    static const std::vector<Item*> kNone;
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetItems(pageId) : kNone;
}

Item* Shop::GetRandomLockedItem(const ShopRuntimeData::ItemCondition& condition) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetRandomLockedItem(condition) : nullptr;
}

// Without runtime data the result is nullopt, not an empty list.
std::optional<std::vector<Item*>> Shop::GetDistinctLockedItems(int categoryIndex, int amount) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetDistinctLockedItems(categoryIndex, amount) : std::nullopt;
}

std::vector<Item*> Shop::GetUnlockedItems(int categoryIndex) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetUnlockedItems(categoryIndex) : std::vector<Item*>{};
}

std::vector<Item*> Shop::GetUnlockedItems(const Page& page) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetUnlockedItems(page) : std::vector<Item*>{};
}

std::vector<Item*> Shop::GetUnlockedItems() {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetUnlockedItems() : std::vector<Item*>{};
}

Item* Shop::GetPreSelectedItem(int pageId) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetPreSelectedItem(pageId) : nullptr;
}

Item* Shop::GetSelectedItem(int categoryIndex) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetSelectedItem(categoryIndex) : nullptr;
}

// Valid indices start at 0, so callers must check for -1 before using the result as a position.
int Shop::GetCategoryIndex(const Item* item) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetCategoryIndex(item) : -1;
}

Category* Shop::GetCategory(const Item* item) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetCategory(item) : nullptr;
}

Category* Shop::GetCategory(int categoryIndex) {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetCategory(categoryIndex) : nullptr;
}

std::vector<Category*> Shop::GetCategories() {
    ShopRuntimeData* data = RuntimeData();
    return data ? data->GetCategories() : std::vector<Category*>{};
}

void Shop::SaveProgression() {
    if (ShopRuntimeData* data = RuntimeData()) data->SaveProgression();
}

}  // namespace Pelkin::Shop
