/*
 * Drives the shop through its static calls and checks what Initialize builds from a catalogue and
 * the save files, how unlocking, selecting and paying change it, and what is written back. Most
 * tests fill a Fixture, call init and then query Shop, while others load the game's own shop.json.
 * A save that a test depends on has to be on disk before init, because that is when it is read. A
 * restart is played by Shop::Reset and an engine shutdown followed by a second Initialize, and ids
 * rather than Item pointers are carried across it.
 */
#include "ShopTestFixture.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "engine/platform/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/shop/data/DataReader.h"
#include "game/shop/data/ShopCatalogue.h"
#include "game/shop/data/ShopSaver.h"

#include <algorithm>
#include <filesystem>
#include <set>

using namespace Pelkin::Shop;

namespace {

/// A small catalogue built in code: category 0 with pages 0 and 2, category 1
/// with page 1. Items are added per test.
struct Fixture {
    ShopStructure structure;
    // Held by pointer so that a config keeps its address when the vector grows; links and the
    // tests keep raw pointers to them.
    std::vector<std::unique_ptr<ItemConfig>> configs;
    ShopRuntimeData::ConfigLinks links;

    Fixture() {
        structure.categories.push_back({"Balls", "", {page(0), page(2)}});
        structure.categories.push_back({"Trails", "", {page(1)}});
    }
    static std::shared_ptr<Page> page(int id) {
        auto p = std::make_shared<Page>();
        p->identifier = id;
        p->name = "page " + std::to_string(id);
        return p;
    }
    Page& pageById(int id) {
        for (auto& c : structure.categories)
            for (auto& p : c.pages)
                if (p->identifier == id) return *p;
        throw std::out_of_range("page");
    }
    // With nothing saved, a base of 0 leaves the item locked and a base of 1 makes it unlocked
    // from the start. The returned pointer lets a test list the same config on a second page.
    const ItemConfig* add(int pageId, int id, double base = 0, bool enable = true) {
        auto config = std::make_unique<ItemConfig>();
        config->id = id;
        config->name = "item " + std::to_string(id);
        config->baseValue = base;
        config->enable = enable;
        configs.push_back(std::move(config));
        // Takes the pointer from configs, since the local config is empty after the move.
        list(pageId).push_back(configs.back().get());
        return configs.back().get();
    }
    // Creates the page's list on first use, so a page that no test adds to has no entry in links
    // at all.
    std::vector<const ItemConfig*>& list(int pageId) {
        if (auto* l = links.find(pageId)) return *l;
        return links.insert(pageId, {});
    }
    void init() { Shop::Initialize(structure, links); }
};

// A null item becomes -1, so it shows up as a wrong id in the comparison instead of crashing the
// test.
std::vector<int> ids(const std::vector<Item*>& items) {
    std::vector<int> out;
    for (const Item* i : items) out.push_back(i ? i->Id() : -1);
    return out;
}

// Gives null for an id that is not in the shop, which includes items dropped at init because they
// are disabled.
Item* itemById(int id) {
    for (const ItemInfo& info : Shop::RuntimeData()->ItemInfos())
        if (info.item->Id() == id) return info.item;
    return nullptr;
}

/// Splits the authored item list the way the game does: balls page 0, trails page 1.
ShopRuntimeData::ConfigLinks gameLinks(const Items& items) {
    ShopRuntimeData::ConfigLinks links;
    // A ball needs both tags to be listed. The stored pointers lead into items, so the catalogue
    // has to outlive the links. Each list is filled before the next insert, so neither reference
    // has to survive one.
    auto& balls = links.insert(0, {});
    for (const auto& item : items.items)
        if (item.HasTag(Label::Ball) && item.HasTag(Label::Common)) balls.push_back(&item);
    auto& trails = links.insert(1, {});
    for (const auto& item : items.items)
        if (item.HasTag(Label::Trail)) trails.push_back(&item);
    return links;
}

TEST_F(ShopTest, FirstStartSelectsTheFreeBallAndPreSelectsALockedItemPerPage) {
    auto catalogue = ShopCatalogue::Load(WENDRIX_SOURCE_DIR "/assets/data/shop.json");
    ASSERT_TRUE(catalogue);
    Shop::Initialize(catalogue->structure.shopStructure, gameLinks(catalogue->items));
    ASSERT_TRUE(Shop::IsInit());
    const int firstBall = catalogue->items.items.front().id;
    // The data folder is empty, so this one item is unlocked by its config alone and not by any
    // saved progress.
    EXPECT_EQ(ids(Shop::GetUnlockedItems()), std::vector<int>{firstBall});
    ASSERT_NE(Shop::GetSelectedItem(0), nullptr);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), firstBall);
    EXPECT_EQ(Shop::GetSelectedItem(1), nullptr);  // no trail is unlocked yet
    for (int pageId : {0, 1}) {
        Item* pre = Shop::GetPreSelectedItem(pageId);
        ASSERT_NE(pre, nullptr);
        EXPECT_FALSE(pre->IsMaxedOut());
        EXPECT_EQ(Shop::GetPage(pre)->identifier, pageId);
    }
    EXPECT_EQ(engine::countAll<ShopSaver>(), 1);
}

TEST_F(ShopTest, ItemInfosRunByCategoryThenInReversePageOrder) {
    Fixture f;
    f.add(0, 10, 1);
    f.add(0, 11, 1);
    f.add(1, 20);
    f.add(2, 30);
    f.add(2, 31);
    f.init();
    std::vector<int> order;
    for (const ItemInfo& info : Shop::RuntimeData()->ItemInfos()) order.push_back(info.item->Id());
    // Category 0 holds page 0 with 10, 11 and page 2 with 30, 31. Read backwards, items included,
    // that gives 31, 30, 11, 10, and category 1 then adds 20.
    EXPECT_EQ(order, (std::vector<int>{31, 30, 11, 10, 20}));
    // Two unlocked, nothing saved: the later one in the page list is selected.
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 11);
    EXPECT_FALSE(itemById(10)->IsUsed());
    EXPECT_EQ(Shop::GetCategoryIndex(itemById(20)), 1);
}

TEST_F(ShopTest, ADoubleSelectionIsRepairedByTheFirstQuery) {
    // Both items are saved as unlocked and in use, a state that one page should not hold.
    ASSERT_TRUE(DataReader::WriteJsonListToFile(std::vector<ItemProgress>{{10, 1, true}, {11, 1, true}},
                                                "itemProgresses", "ITEM_SAVE"));
    Fixture f;
    f.add(0, 10);
    f.add(0, 11);
    f.init();
    // The query does the repair, so it has to come before the check on item 10. The item infos run
    // 11, 10, so 11 keeps the selection and 10 loses it.
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 11);  // first in item-info order
    EXPECT_FALSE(itemById(10)->IsUsed());
}

TEST_F(ShopTest, AnIdOnTwoPagesIsOnlyOnTheFirst) {
    Fixture f;
    const ItemConfig* shared = f.add(0, 10);
    f.add(2, 30);
    // Puts the same config on page 2 after it was listed on page 0; page 2 is then expected to
    // keep only 30.
    f.list(2).push_back(shared);
    f.init();
    EXPECT_EQ(Shop::GetItems(0).size(), 1u);
    EXPECT_EQ(ids(Shop::GetItems(2)), std::vector<int>{30});
}

TEST_F(ShopTest, DisabledItemsAndEmptyPagesLeaveTheShop) {
    // Gives progress to the two items that are disabled below, so that the last check can show it
    // leaving the file.
    ASSERT_TRUE(DataReader::WriteJsonListToFile(std::vector<ItemProgress>{{12, 1, false}, {30, 1, false}},
                                                "itemProgresses", "ITEM_SAVE"));
    Fixture f;
    f.add(0, 10);
    f.add(0, 12, 0, false);
    f.add(2, 30, 0, false);  // page 2 has nothing left
    f.add(1, 20);
    f.init();
    EXPECT_EQ(ids(Shop::GetItems(0)), std::vector<int>{10});
    Category* balls = Shop::GetCategory(0);
    ASSERT_EQ(balls->pages.size(), 1u);
    EXPECT_EQ(balls->pages[0]->identifier, 0);
    EXPECT_EQ(f.structure.categories[0].pages.size(), 2u);  // the authored catalogue is untouched
    engine::LogCapture log;
    // Page 2 was dropped with its only item, so asking for it gives an empty list and logs an
    // error.
    EXPECT_TRUE(Shop::GetItems(2).empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error, "no page with id 2"), 1);

    // The disabled items' progress goes at the next save.
    Shop::SaveProgression();
    // Items 10 and 20 are both still locked, yet both are expected in the file: progress is
    // written for the items in the shop, not just for unlocked ones.
    std::set<int> saved;
    for (const auto& p : DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE")) saved.insert(p.configId);
    EXPECT_EQ(saved, (std::set<int>{10, 20}));
}

TEST_F(ShopTest, UnlockingThePreSelectedItemDrawsTheNextUntilNoneIsLeft) {
    Fixture f;
    for (int id = 10; id < 14; ++id) f.add(0, id);
    f.add(1, 20);
    f.init();
    std::set<int> unlocked;
    Item* trailPre = Shop::GetPreSelectedItem(1);
    // Four locked items give four rounds. Each unlock has to draw another item that is still
    // locked, and after the fourth there is nothing to draw, so the pre-selection becomes null.
    for (int round = 0; round < 4; ++round) {
        Item* pre = Shop::GetPreSelectedItem(0);
        ASSERT_NE(pre, nullptr) << round;
        EXPECT_FALSE(pre->IsMaxedOut());
        EXPECT_EQ(unlocked.count(pre->Id()), 0u);
        Shop::UnlockPreSelectedItem(0, true);
        EXPECT_TRUE(pre->IsMaxedOut());
        unlocked.insert(pre->Id());
        EXPECT_EQ(Shop::GetPreSelectedItem(1), trailPre);  // other pages keep theirs
    }
    EXPECT_EQ(Shop::GetPreSelectedItem(0), nullptr);
}

TEST_F(ShopTest, PagesThatDoNotUnlockRandomlyGiveTheFirstLockedItem) {
    Fixture f;
    // Set before init, because init already picks the first pre-selected item.
    f.pageById(0).unlockRandomly = false;
    f.add(0, 10, 1);
    f.add(0, 11);
    f.add(0, 12);
    f.init();
    // Item 10 has a base of 1 and is already unlocked, so 11 is the first locked one in page
    // order.
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 11);
    Shop::UnlockItem(itemById(12), false, true);  // not the pre-selected one: nothing redrawn
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 11);
}

TEST_F(ShopTest, SavedPreSelectionsKeepTheirPagesOnlyWhenTheCountMatches) {
    Fixture f;
    f.add(0, 10);
    f.add(1, 20);
    f.add(2, 30);
    // Three pages in the shop: a list of two is ignored and everything is drawn anew.
    ASSERT_TRUE(DataReader::WriteJsonListToFile(std::vector<PreSelectedItemData>{{2, 30}, {0, 10}},
                                                "preSelectedItemDataList", "PRESELECTED_ITEM_SAVE"));
    f.init();
    std::vector<int> pages;
    for (const auto& pre : Shop::RuntimeData()->PreSelectedItems()) pages.push_back(pre.page->identifier);
    // Drawn anew, the entries run 0, 1, 2 and not in category order, which would be 0, 2, 1. That
    // also tells them apart from the saved order, which began with page 2.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));

    Shop::Reset();
    engine::FrameLoop::shutdown();
    // Written only after the first run has ended, so nothing from that run can replace this list
    // before init reads it.
    ASSERT_TRUE(DataReader::WriteJsonListToFile(std::vector<PreSelectedItemData>{{2, 30}, {0, 99}, {1, 20}},
                                                "preSelectedItemDataList", "PRESELECTED_ITEM_SAVE"));
    f.init();
    pages.clear();
    for (const auto& pre : Shop::RuntimeData()->PreSelectedItems()) pages.push_back(pre.page->identifier);
    EXPECT_EQ(pages, (std::vector<int>{2, 0, 1}));  // saved order; unknown item id still finds its page
}

TEST_F(ShopTest, DistinctLockedItemsNeedEnoughCandidates) {
    Fixture f;
    for (int id = 10; id < 13; ++id) f.add(0, id);
    f.add(2, 30, 1);
    f.init();
    // Three items are locked, so a request for four gives no value at all rather than a shorter
    // list. A request for zero still succeeds, with an empty list.
    EXPECT_FALSE(Shop::GetDistinctLockedItems(0, 4).has_value());
    auto all = Shop::GetDistinctLockedItems(0, 3);
    ASSERT_TRUE(all);
    const std::vector<int> drawn = ids(*all);
    // Compared as sets because the draw may come in any order; three distinct ids out of three
    // candidates must be all of them.
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{10, 11, 12}));
    EXPECT_EQ(Shop::GetDistinctLockedItems(0, 0)->size(), 0u);
    EXPECT_NE(Shop::GetRandomLockedItem([](const Item& i) { return i.Id() == 11; }), nullptr);
    // The filter matches item 30, but its base of 1 makes it unlocked, so it is no candidate.
    EXPECT_EQ(Shop::GetRandomLockedItem([](const Item& i) { return i.Id() == 30; }), nullptr);
}

TEST_F(ShopTest, RequestsAreAnsweredByTheLastRegistered) {
    Fixture f;
    f.add(0, 10);
    f.init();
    Page* page = Shop::GetCategory(0)->pages[0].get();
    // With no answer registered the amount is -1, which keeps "nobody knows" apart from a balance
    // of 0.
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), -1);
    int succeeded = 0;
    // Adds 1 only when the notification carries the page that was paid for.
    Shop::paymentSucceeded.subscribe([&](Page* p) { succeeded += p == page; });
    Shop::Pay(page, 100);  // nobody answers: nothing happens
    EXPECT_EQ(succeeded, 0);

    int firstCalls = 0;
    auto first = Shop::AddAskToPay([&](PaymentType, double) {
        ++firstCalls;
        return true;
    });
    // Accepts at most 50 coins. Its refusal of 100 is final: the request does not fall back to the
    // first handler, which would have agreed, and firstCalls stays 0.
    auto second = Shop::AddAskToPay(
        [](PaymentType type, double quantity) { return type == PaymentType::Coin && quantity <= 50; });
    Shop::Pay(page, 100);
    EXPECT_EQ(succeeded, 0);
    Shop::Pay(page, 50);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(firstCalls, 0);
    // Removing the last handler hands requests back to the earlier one, so the same payment of 100
    // now succeeds.
    Shop::RemoveAskToPay(second);
    Shop::Pay(page, 100);
    EXPECT_EQ(succeeded, 2);
    Shop::RemoveAskToPay(first);

    Shop::AddAskForCurrency([](PaymentType type) { return type == PaymentType::RV ? 1.0 : 250.0; });
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), 250);
    int rewarded = 0;
    Shop::rewardSucceeded.subscribe([&](Page*) { ++rewarded; });
    Shop::AddAskToReward([](RewardType, double) { return true; });
    Shop::Reward(page, 10);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(ShopTest, UnlockAndSelectionRaiseTheirNotifications) {
    Fixture f;
    f.add(0, 10);
    f.init();
    Item* item = itemById(10);
    std::vector<std::string> seen;
    Shop::itemUnlocked.subscribe([&](Item* i, bool autoSelect) {
        seen.push_back("unlocked " + std::to_string(i->Id()) + (autoSelect ? " auto" : ""));
    });
    Shop::selectionChanged.subscribe(
        [&](Item* i, bool on) { seen.push_back("selected " + std::to_string(i->Id()) + (on ? " on" : " off")); });
    // The unlock only passes the auto-select flag on to its listeners. It raises no selection
    // notification itself, which is why seen holds two entries and the second comes from the
    // explicit call below.
    Shop::UnlockItem(item, true, true);
    Shop::UpdateItemSelectionState(item, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"unlocked 10 auto", "selected 10 on"}));
    EXPECT_TRUE(item->IsUsed());
    EXPECT_DOUBLE_EQ(item->Amount(), 1);
}

TEST_F(ShopTest, BeforeInitialiseQueriesSayWhyAndAnswerEmpty) {
    engine::LogCapture log;
    EXPECT_FALSE(Shop::IsInit());
    EXPECT_EQ(Shop::GetSelectedItem(0), nullptr);
    EXPECT_TRUE(Shop::GetUnlockedItems().empty());
    EXPECT_EQ(Shop::GetCategoryIndex(nullptr), -1);
    // Three of the four queries above log the error; IsInit answers without logging, so it can be
    // asked at any time.
    EXPECT_EQ(log.count(engine::LogLevel::Error, Shop::NotInitializedError), 3);
}

TEST_F(ShopTest, AnUnreadableSaveIsLeftAloneAndNothingIsSavedOrSoldThatRun) {
    const std::string items = DataReader::PathFor(ShopRuntimeData::ItemFileName);
    const std::string preSelections = DataReader::PathFor(ShopRuntimeData::PreSelectedItemFileName);
    const struct {
        const char* story;
        const std::string& file;
        bool folder;  ///< a folder in the file's place, else a read that fails
    } cases[] = {{"the progress cannot be read", items, false},
                 {"the pre-selections are a folder", preSelections, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        // Ends the previous case's shop and engine loop before the folder is wiped, so each case
        // starts as a new run.
        Shop::Reset();
        engine::FrameLoop::shutdown();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(engine::DataFolder());
        ASSERT_TRUE(DataReader::WriteJsonListToFile(std::vector<ItemProgress>{{10, 1, true}, {11, 0, false}},
                                                    "itemProgresses", ShopRuntimeData::ItemFileName));
        if (c.folder) {
            // The pre-selections are not written in this case, since the folder has to take that
            // file's path.
            std::filesystem::create_directory(c.file);
        } else {
            ASSERT_TRUE(DataReader::WriteJsonListToFile(std::vector<PreSelectedItemData>{{0, 11}},
                                                        "preSelectedItemDataList",
                                                        ShopRuntimeData::PreSelectedItemFileName));
            // Only the progress file fails; root reads past permissions, so the seam does it.
            DataReader::UseFileReaderForTests([](const std::string& path) -> std::optional<std::string> {
                if (path == DataReader::PathFor(ShopRuntimeData::ItemFileName)) return std::nullopt;
                return engine::ReadTextFile(path);
            });
        }
        // Both contents are taken before init, so the checks at the end also cover anything that
        // init itself might write.
        const auto itemsBefore = engine::ReadTextFile(items);
        const auto preBefore = engine::ReadTextFile(preSelections);
        engine::LogCapture log;
        Fixture f;
        f.add(0, 10);
        f.add(0, 11);
        f.init();
        DataReader::UseFileReaderForTests(nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Error, "Shop save file " + c.file), 1);
        EXPECT_TRUE(Shop::IsReadOnly());

        int asked = 0;
        // Would agree to any payment, so a count of 0 shows that Pay stopped before asking and not
        // that the payment was refused.
        Shop::AddAskToPay([&](PaymentType, double) { return ++asked > 0; });
        Shop::Pay(Shop::GetCategory(0)->pages[0].get(), 100);
        EXPECT_EQ(asked, 0) << "what cannot be saved is not sold";
        // Changes the progress in memory, then goes through both a pause and a direct save;
        // neither may touch the files.
        Shop::UnlockItem(itemById(11), true, true);
        engine::FrameLoop::broadcastApplicationPause(true);
        Shop::SaveProgression();
        EXPECT_EQ(engine::ReadTextFile(items), itemsBefore);
        EXPECT_EQ(engine::ReadTextFile(preSelections), preBefore);
        EXPECT_EQ(std::filesystem::is_directory(c.file), c.folder);
    }
}

TEST_F(ShopTest, QuittingSavesWhatAPauseSaves) {
    // A change no unlock has saved yet (the player picked another ball) is kept when the window is closed.
    engine::AppConfig config;
    config.mode = engine::RunMode::Headless;
    ASSERT_TRUE(engine::Application::start(config));
    Fixture f;
    f.add(0, 10, 1);
    f.add(0, 11, 1);
    f.init();
    ASSERT_EQ(Shop::GetSelectedItem(0)->Id(), 11);
    // Swaps the choice by hand from 11 to 10. With nothing saved, 11 would be selected again after
    // a restart, so finding 10 at the end proves that quitting wrote the change.
    Shop::UpdateItemSelectionState(itemById(11), false);
    Shop::UpdateItemSelectionState(itemById(10), true);
    ASSERT_TRUE(engine::Application::runFrame(0.1f));
    engine::Application::requestQuit();
    // Once a quit is requested, the next frame returns false, which tells the caller to stop the
    // loop.
    EXPECT_FALSE(engine::Application::runFrame(0.1f));
    engine::Application::shutdown();

    Shop::Reset();
    f.init();
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 10);
}

TEST_F(ShopTest, ProgressSurvivesSaveAndReload) {
    auto catalogue = ShopCatalogue::Load(WENDRIX_SOURCE_DIR "/assets/data/shop.json");
    ASSERT_TRUE(catalogue);
    const auto links = gameLinks(catalogue->items);
    Shop::Initialize(catalogue->structure.shopStructure, links);
    Item* ball = Shop::GetPreSelectedItem(0);
    ASSERT_NE(ball, nullptr);
    const int ballId = ball->Id();
    // Read before the new ball is chosen, because it has to be switched off by hand. Two balls in
    // use would be settled by the order of the item infos and not by this choice.
    Item* oldSelection = Shop::GetSelectedItem(0);
    Shop::UnlockPreSelectedItem(0, true);
    Shop::UpdateItemSelectionState(oldSelection, false);
    Shop::UpdateItemSelectionState(ball, true);
    // The id is taken before the unlock, since unlocking draws another pre-selected item for the
    // page.
    const int trailId = Shop::GetPreSelectedItem(1)->Id();
    Shop::UnlockPreSelectedItem(1, true);
    Shop::UpdateItemSelectionState(itemById(trailId), true);

    engine::FrameLoop::broadcastApplicationPause(true);  // the saver writes both files
    Shop::Reset();
    engine::FrameLoop::shutdown();

    Shop::Initialize(catalogue->structure.shopStructure, links);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), ballId);
    EXPECT_EQ(Shop::GetSelectedItem(1)->Id(), trailId);
    // The ball that is free from the start and the one unlocked above make two; the trails page
    // began with none.
    EXPECT_EQ(Shop::GetUnlockedItems(0).size(), 2u);
    EXPECT_EQ(Shop::GetUnlockedItems(1).size(), 1u);
}

}  // namespace
