/*
 * Checks the manager as the shop's bank: it takes payments, pays rewards, answers balance queries,
 * builds the shop and switches the badge. The balance is one shared number that the tests set
 * directly, and a payment or reward must reach the number, the saved setting and the label
 * together. The badge is judged when a manager starts and after a coin payment, but not after a
 * reward.
 */
#include "ShopUiFixture.h"

#include "engine/storage/Settings.h"
#include "game/shop/ui/ShopManager.h"

#include <cmath>
#include <limits>

using namespace Pelkin::Shop;

namespace {

class ShopManagerTest : public ShopUiTest {};

TEST_F(ShopManagerTest, CoinPaymentsTruncateThePriceAndRefuseWhatTheBalanceCannotCover) {
    buildAuthoredShop(0);
    struct Case {
        int balance;
        double price;
        bool paid;
        int left;
    };
    // The fraction is cut before the comparison, so 450 coins cover 450.9 and are all taken. The
    // sign has to be looked at before that cut: -0.5 would become 0 and pass as free. NaN and
    // infinity have no int value, so they too must be refused before the conversion.
    const Case cases[] = {{300, 300, true, 0},
                          {299, 300, false, 299},
                          {450, 450.9, true, 0},
                          {449, 449.99, true, 0},
                          {100, 0, true, 100},
                          // Bad prices take nothing and, above all, give nothing.
                          {100, -250, false, 100},
                          {100, -0.5, false, 100},
                          {100, std::nan(""), false, 100},
                          {100, std::numeric_limits<double>::infinity(), false, 100},
                          {100, -std::numeric_limits<double>::infinity(), false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        CurrencyManager::Amount = c.balance;
        // Saved first, so that after a refusal the stored number is this case's balance and not
        // the last one's.
        CurrencyManager::Save();
        EXPECT_EQ(manager->PaymentMethod(PaymentType::Coin, c.price), c.paid);
        EXPECT_EQ(CurrencyManager::Amount, c.left);
        EXPECT_EQ(engine::Settings::getInt("currency", -1), c.left) << "saved at once";
        // The balance was set past the manager, so the label is sure to match only once a payment
        // has redrawn it.
        if (c.paid) {
            EXPECT_EQ(screenLabel(), std::to_string(c.left));
        }
    }
    // A rewarded-video page's buy button is charged in coins too.
    CurrencyManager::Amount = 10;
    EXPECT_TRUE(manager->PaymentMethod(PaymentType::RV, 1));
    EXPECT_EQ(CurrencyManager::Amount, 9);
}

TEST_F(ShopManagerTest, RewardsAddCoinsWhateverTheirTypeAndRewardedVideosCountAsAffordable) {
    buildAuthoredShop(5);
    EXPECT_TRUE(manager->GetReward(RewardType::Item, 100.7));
    EXPECT_TRUE(manager->GetReward(RewardType::Coin, 50));
    EXPECT_FALSE(manager->GetReward(RewardType::Coin, -100)) << "a reward never takes coins";
    EXPECT_FALSE(manager->GetReward(RewardType::Coin, std::nan("")));
    // 5 + 100 + 50: the 0.7 is cut, and the two refused rewards leave no trace.
    EXPECT_EQ(CurrencyManager::Amount, 155);
    EXPECT_EQ(engine::Settings::getInt("currency", -1), 155);
    EXPECT_EQ(screenLabel(), "155");
    // Always one video's worth, whatever the coins, so a price of 1 counts as covered.
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::RV), 1.0);
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), 155.0);
}

TEST_F(ShopManagerTest, TheShopIsBuiltOnceFromTheBallAndTrailPagesAndAnswersOnlyWhileTheManagerLives) {
    buildAuthoredShop(0);
    ASSERT_TRUE(Shop::IsInit());
    EXPECT_EQ(Shop::GetItems(0).size(), 12u);
    EXPECT_EQ(Shop::GetItems(1).size(), 8u);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Name(), "Ball Classic");
    const Item* first = Shop::GetItems(0).front();
    // Kept because both managers have to be destroyed below.
    ShopManager* original = manager;
    // A second manager (the next scene load) reuses the shop.
    ShopManager& again = addManager();
    step(1, 1.f / 60.f);
    // The same pointer shows that the items were kept and not built anew.
    EXPECT_EQ(Shop::GetItems(0).front(), first);
    engine::Destroy(again.gameObject());
    engine::Destroy(original->gameObject());
    step(1, 1.f / 60.f);
    // With no manager left nobody answers the query, and -1 stands for that.
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), -1.0);
}

TEST_F(ShopManagerTest, TheBadgeShowsWhenTheBalanceCoversTheNextBallAndFollowsCoinPayments) {
    // Balls page price "250*x + 250": one ball unlocked, so the start count 2 prices 750.
    buildAuthoredShop(749);
    // One coin short of 250*2 + 250 = 750.
    EXPECT_FALSE(badge->activeSelf());
    engine::Destroy(manager->gameObject());
    step(1, 1.f / 60.f);
    CurrencyManager::Amount = 750;
    // A new manager judges the badge afresh, which setting the balance alone does not do.
    addManager();
    step(1, 1.f / 60.f);
    EXPECT_TRUE(badge->activeSelf());
    // After a payment the count is the unlocked balls (1): price 500.
    CurrencyManager::Amount = 1000;
    ASSERT_TRUE(Shop::RuntimeData());
    EXPECT_TRUE(manager->PaymentMethod(PaymentType::Coin, 499));
    EXPECT_TRUE(badge->activeSelf()) << "501 covers 500";
    EXPECT_TRUE(manager->PaymentMethod(PaymentType::Coin, 2));
    EXPECT_FALSE(badge->activeSelf()) << "499 does not";
    manager->GetReward(RewardType::Coin, 1000);
    // 1499 coins would cover 500, but the badge waits for the next payment or start.
    EXPECT_FALSE(badge->activeSelf()) << "rewards leave the badge alone";
}

}  // namespace
