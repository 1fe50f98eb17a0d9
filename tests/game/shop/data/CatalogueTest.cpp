/*
 * Tests the shop's data layer: price equations, the record types with their defaults and copy
 * rules, and the loading of the catalogue from JSON. Equations are read in two ways, one turning a
 * failure into 0 and one reporting it as no price. The catalogue is checked twice, once with the
 * authored asset in the source tree and once with small broken documents whose error text must
 * point at the faulty entry.
 */
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/shop/data/Item.h"
#include "game/shop/data/ShopCatalogue.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Pelkin::Shop;

namespace {

// The count stands in for each x, so "10*x*x" at 3 is 10*3*3 = 90. Whatever gives no usable number
// yields 0: an empty or unfinished equation, an unknown name, a capital X or a division by zero.
TEST(PageValue, EquationsReplaceEveryXWithTheCount) {
    struct Case {
        const char* equation;
        double count;
        double value;
    };
    const Case cases[] = {
        {"150*x + 150", 0, 150},
        {"150*x + 150", 1, 300},
        {"150*x + 150", 2, 450},
        {"150*x + 150", 5, 900},
        {"500", 0, 500},
        {"500", 7, 500},
        {"10*x*x", 3, 90},
        {"(x+1)/2", 4, 2.5},
        {"garbage", 1, 0},
        {"150*X", 2, 0},
        {"", 1, 0},
        {"1/0", 1, 0},
        {"150*x +", 1, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Page::GetValue(c.equation, c.count), c.value) << c.equation;

    // Payment and reward have separate equations. At a count of 3 the payment is 300, while the
    // constant reward stays 7.
    Page page;
    page.payment->equation = "100*x";
    page.reward->equation = "7";
    EXPECT_DOUBLE_EQ(page.GetPaymentValue(3), 300);
    EXPECT_DOUBLE_EQ(page.GetRewardValue(3), 7);
}

// GetPaymentPrice tells a real price of 0 from a failed equation, which GetValue cannot do since
// it answers 0 for both. The same equation may be good at one count and refused at another: "100*x
// - 250" is -50 at 2, so no price, and 50 at 3. A result that overflows, such as 1e308*10, is
// refused as infinite.
TEST(PageValue, APriceIsAFiniteNumberOfZeroOrMore) {
    // Anything else would sell the item for nothing or pay the player to take it.
    const struct {
        const char* equation;
        double count;
        std::optional<double> price;
    } cases[] = {
        {"250*x + 250", 1, 500},
        {"0", 3, 0},
        {"450.9", 0, 450.9},
        {"garbage", 1, std::nullopt},
        {"150*x +", 1, std::nullopt},
        {"", 0, std::nullopt},
        {"1/0", 1, std::nullopt},
        {"-1/0", 1, std::nullopt},
        {"sqrt(-1)", 1, std::nullopt},
        {"-250", 0, std::nullopt},
        {"100*x - 250", 2, std::nullopt},
        {"100*x - 250", 3, 50},
        {"-0.5", 0, std::nullopt},
        {"1e308*10", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new page for each case, so no equation carries over.
        Page page;
        page.payment->equation = c.equation;
        EXPECT_EQ(page.GetPaymentPrice(c.count), c.price) << c.equation << " at " << c.count;
    }
}

// The defaults matter because a record may leave fields out of the JSON; changing one here changes
// such entries in the catalogue as well.
TEST(ShopRecords, DefaultsAndUnlockThresholds) {
    const ItemConfig config;
    EXPECT_EQ(config.maxValue, 1.0);
    EXPECT_TRUE(config.enable);
    const Page page;
    EXPECT_TRUE(page.unlockRandomly);
    EXPECT_EQ(page.row, 3);
    EXPECT_EQ(page.column, 3);
    EXPECT_EQ(Payment{}.equation, "150*x + 150");
    EXPECT_EQ(Reward{}.equation, "150*x + 150");

    ItemConfig free;
    // With a maximum of 0 the starting amount already reaches it, so the item counts as complete
    // without being bought.
    free.maxValue = 0;
    Item freeItem(&free, std::make_shared<ItemProgress>());
    EXPECT_TRUE(freeItem.IsMaxedOut());

    ItemConfig three;
    three.maxValue = 3;
    Item threeItem(&three, std::make_shared<ItemProgress>());
    // The check comes before the increment, so the amounts 0, 1 and 2 are seen as unfinished and
    // only 3 reaches the maximum.
    for (int step = 1; step <= 3; ++step) {
        EXPECT_FALSE(threeItem.IsMaxedOut()) << step;
        threeItem.SetAmount(threeItem.Amount() + 1);
    }
    EXPECT_TRUE(threeItem.IsMaxedOut());
}

// Copies differ in depth. An item's tags are duplicated, a category gets its own list that points
// to the same pages, and a page copy is a new page that still points to the same payment.
TEST(ShopRecords, CopiesShareWhatTheyShouldShare) {
    ItemConfig config;
    config.tags = {Label::Ball};
    auto copy = config.Copy();
    // The copy comes back through a more general type. The cast to a reference throws if the copy
    // is not really an ItemConfig, which fails the test.
    auto& copied = dynamic_cast<ItemConfig&>(*copy);
    copied.tags.push_back(Label::Rare);
    EXPECT_EQ(config.tags.size(), 1u);

    Category category{"Balls", "ball", {std::make_shared<Page>()}};
    Category categoryCopy = category.Copy();
    // Emptying the copy's list leaves the original's alone, yet a change to a page reached through
    // either category would be seen by both.
    categoryCopy.pages.clear();
    EXPECT_EQ(category.pages.size(), 1u);
    EXPECT_EQ(category.Copy().pages[0], category.pages[0]);  // same page object

    auto pageCopy = category.pages[0]->Copy();
    EXPECT_NE(pageCopy.get(), category.pages[0].get());
    // Editing the equation through the copied page would therefore change the price on the
    // original too.
    EXPECT_EQ(pageCopy->payment, category.pages[0]->payment);  // sub-records shared
}

TEST(ShopCatalogueFile, TheAuthoredCatalogueHasWhatTheGameExpects) {
    // Reads the asset from the source tree, so an edit to the shop data that breaks the game's
    // expectations fails here.
    auto catalogue = ShopCatalogue::Load(WENDRIX_SOURCE_DIR "/assets/data/shop.json");
    ASSERT_TRUE(catalogue);
    const auto& categories = catalogue->structure.shopStructure.categories;
    // Fatal on failure, because the lines below index the first two categories directly.
    ASSERT_GE(categories.size(), 2u);
    EXPECT_EQ(categories[0].pages.at(0)->identifier, 0);
    EXPECT_EQ(categories[1].pages.at(0)->identifier, 1);
    int balls = 0;
    int trails = 0;
    int unlockedAtStart = 0;
    // Iterated by reference: the address comparison below needs the element itself, not a copy.
    for (const ItemConfig& item : catalogue->items.items) {
        // A bool adds as 0 or 1, so this counts the balls that are also common.
        balls += item.HasTag(Label::Ball) && item.HasTag(Label::Common);
        trails += item.HasTag(Label::Trail);
        // A starting value at or above the maximum means the player owns the item from the
        // beginning. Exactly one item may be like that, and it has to be the first in the list.
        if (item.baseValue >= item.maxValue) {
            ++unlockedAtStart;
            EXPECT_EQ(&item, &catalogue->items.items.front()) << item.name;
        }
        EXPECT_FALSE(item.name.empty());
        EXPECT_FALSE(item.skinObject.empty()) << item.name;
    }
    EXPECT_GE(balls, 9);
    EXPECT_GE(trails, 6);
    EXPECT_EQ(unlockedAtStart, 1);
    // A broken equation would read as 0 here, so this also shows that the first page's price can
    // be evaluated.
    EXPECT_GT(categories[0].pages[0]->GetPaymentValue(0), 0);
}

// An error gives the path to the entry, such as "categories[0].pages[1].identifier", and for a
// duplicate also the entry that had the number first. Where the entry has a name, it follows in
// brackets. The range cases sit just past the 32-bit limits, like 2147483648, or at the 64-bit
// ones; 18446744073709551615 would turn into -1 if it were read as a signed number.
TEST(ShopCatalogueFile, BadAuthoredDataNamesTheEntryAtFault) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"items":{"items":[]}})", "categories: is missing"},
        {R"({"categories":[]})", "items: is missing"},
        {R"({"categories":[{"pages":[{"identifier":0},{"identifier":0}]}],"items":{"items":[]}})",
         "categories[0].pages[1].identifier: 0 is already used by categories[0].pages[0]"},
        {R"({"categories":[{"pages":[{"identifier":"one"}]}],"items":{"items":[]}})",
         "categories[0].pages[0].identifier: must be a whole number"},
        {R"({"categories":[{"pages":[{"payment":{"paymentType":"Gems"}}]}],"items":{"items":[]}})",
         "categories[0].pages[0].payment.paymentType: unknown value \"Gems\""},
        {R"({"categories":[{"pages":[{"row":0}]}],"items":{"items":[]}})", "categories[0].pages[0].row:"},
        {R"({"categories":[],"items":{"items":[{"id":1},{"id":1}]}})",
         "items.items[1].id: 1 is already used by items.items[0]"},
        {R"({"categories":[],"items":{"items":[{"tags":["Ball","Shiny"]}]}})",
         "items.items[0].tags[1]: must be one of"},
        {R"({"categories":[],"items":{"items":[{"baseValue":"1"}]}})", "items.items[0].baseValue: must be a number"},
        // Whole numbers past 32 bits would wrap (4294967297 would read as 1).
        {R"({"uniqueId":4294967297,"categories":[],"items":{"items":[]}})",
         "uniqueId: 4294967297 is out of range (-2147483648 to 2147483647)"},
        {R"({"categories":[{"name":"Balls","pages":[{"name":"Shiny","row":4294967297}]}],"items":{"items":[]}})",
         "categories[0].pages[0].row: 4294967297 is out of range (-2147483648 to 2147483647) (page \"Shiny\")"},
        {R"({"categories":[{"pages":[{"column":-2147483649}]}],"items":{"items":[]}})",
         "categories[0].pages[0].column: -2147483649 is out of range"},
        {R"({"categories":[{"pages":[{"identifier":18446744073709551615}]}],"items":{"items":[]}})",
         "categories[0].pages[0].identifier: 18446744073709551615 is out of range"},
        {R"({"categories":[],"items":{"items":[{"name":"Ball Ocean","id":2147483648}]}})",
         "items.items[0].id: 2147483648 is out of range (-2147483648 to 2147483647) (item \"Ball Ocean\")"},
        {R"({"categories":[],"items":{"id":-9223372036854775808,"items":[]}})",
         "items.id: -9223372036854775808 is out"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ShopCatalogue::Parse(c.json, error)) << c.json;
        // Only a part of the message has to match, so wording after the fragment may change
        // without touching the table.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
