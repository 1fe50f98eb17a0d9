#pragma once

#include "engine/core/Event.h"
#include "game/shop/data/ShopRuntimeData.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Transform;
}

namespace Pelkin::Shop {

/// The process-wide shop: owns the runtime data, answers catalogue queries
/// and relays requests and notifications between the game and the screens.
/// Queries before Initialize log the not-initialised error and give an empty answer.
class Shop {
public:
    static constexpr const char* NotInitializedError =
        "The Shop hasn't been initialized yet. Please initialize it before trying to access its data.";

    // Notifications: subscribe and unsubscribe freely, also while one is raised.
    inline static engine::Event<Item*, bool> itemUnlocked;        ///< item, autoSelect
    inline static engine::Event<Item*, bool> selectionChanged;    ///< item, isSelected
    inline static engine::Event<Page*, Category*> pageChanged;    ///< page, category
    inline static engine::Event<Category*, int> categoryChanged;  ///< category (null: closed), page index
    inline static engine::Event<Category*> askToShow;             ///< category (null: keep current)
    inline static engine::Event<> askToHide;
    inline static engine::Event<bool> askForInteractivityUpdate;  ///< enable
    inline static engine::Event<Page*> paymentSucceeded;
    inline static engine::Event<Page*> rewardSucceeded;
    inline static engine::Event<engine::Transform*, double, RewardType> askForRewardAnimation;

    using PayRequest = std::function<bool(PaymentType, double)>;
    using RewardRequest = std::function<bool(RewardType, double)>;
    using CurrencyRequest = std::function<double(PaymentType)>;

    /// Request answers: the last one registered answers alone.
    static engine::SubscriptionId AddAskToPay(PayRequest answer);
    static void RemoveAskToPay(engine::SubscriptionId id);
    static engine::SubscriptionId AddAskToReward(RewardRequest answer);
    static void RemoveAskToReward(engine::SubscriptionId id);
    static engine::SubscriptionId AddAskForCurrency(CurrencyRequest answer);
    static void RemoveAskForCurrency(engine::SubscriptionId id);

    /// Whether Initialize has run.
    static bool IsInit();
    /// Whether a save file could not be read, so that nothing is saved this
    /// run and nothing can be bought (false before Initialize).
    static bool IsReadOnly();
    /// The runtime data, or null with the not-initialised error line.
    static ShopRuntimeData* RuntimeData();

    /// Builds from item definitions (loads the saves, creates the saver object).
    static void Initialize(const ShopStructure& structure, const ShopRuntimeData::ConfigLinks& links);
    /// Builds from ready items (no loading, no saver object).
    static void Initialize(const ShopStructure& structure, ShopRuntimeData::ItemLinks links);
    /// Drops the runtime data, the request answers and every subscription, as
    /// in a fresh process (tests and tools only: the game initialises once).
    static void Reset();

    static void Show(Category* category);
    static void Hide();
    /// The registered currency answer, or -1 when none is registered.
    static double GetCurrencyAmount(PaymentType type);
    /// Asks for the page's price; on a yes raises paymentSucceeded. The item
    /// it buys (the page's pre-selection) is saved as bought first; a price
    /// that is negative or not finite, or an item that cannot be saved, is
    /// refused with an error line and nothing is asked.
    static void Pay(Page* page, double quantity);
    /// Asks for the page's reward; on a yes raises rewardSucceeded.
    static void Reward(Page* page, double quantity);
    static void ChangeShopInteractivity(bool enable);
    static void NotifyCategoryChanged(Category* category, int pageIndex);
    static void NotifyPageChanged(Page* page, Category* category);
    /// Adds one to the item's amount, raises itemUnlocked, then optionally
    /// draws the page's next pre-selection, and saves the shop's progress at
    /// once (a shop built from item definitions).
    static void UnlockItem(Item* item, bool autoSelect, bool updatePreSelectedItem);
    static void UnlockPreSelectedItem(int pageId, bool autoSelect);
    static void UpdateItemSelectionState(Item* item, bool isSelected);
    static void LaunchRewardAnimation(engine::Transform* source, double amount, RewardType type);

    static Page* GetPage(const Item* item);
    static const std::vector<Item*>& GetItems(int pageId);
    static Item* GetRandomLockedItem(const ShopRuntimeData::ItemCondition& condition);
    static std::optional<std::vector<Item*>> GetDistinctLockedItems(int categoryIndex, int amount);
    static std::vector<Item*> GetUnlockedItems(int categoryIndex);
    static std::vector<Item*> GetUnlockedItems(const Page& page);
    static std::vector<Item*> GetUnlockedItems();
    static Item* GetPreSelectedItem(int pageId);
    static Item* GetSelectedItem(int categoryIndex);
    static int GetCategoryIndex(const Item* item);
    static Category* GetCategory(const Item* item);
    static Category* GetCategory(int categoryIndex);
    static std::vector<Category*> GetCategories();
    static void SaveProgression();
};

}  // namespace Pelkin::Shop
