/*
 * Follows a purchase from the buy or video button through the coins, the tracking events, the
 * roulette and the unlock, down to what is on disk. The item is promised before the payment, so
 * the tests fetch it first and then check that this very item is unlocked; the roulette merely
 * delays the result. Coins leave and the item is saved when the payment is made, while ownership
 * in the running shop waits for the roulette to end. Refusals are tested by calling the button's
 * Pay directly, because a tap on a disabled button never gets that far.
 */
#include "ShopUiFixture.h"

#include "engine/storage/Settings.h"
#include "game/shop/data/DataReader.h"
#include "game/shop/ui/ShortString.h"
#include "game/world/HapticManager.h"

#include <algorithm>
#include <filesystem>

using namespace Pelkin::Shop;

namespace {

// Haptic patterns in the order they were played. The list outlives a single test, so SetUp empties
// it.
std::vector<engine::HapticPattern> felt;

class PaymentTest : public ShopUiTest {
protected:
    void SetUp() override {
        ShopUiTest::SetUp();
        felt.clear();
        HapticManager::SetOutput([](engine::HapticPattern p) { felt.push_back(p); });
    }
    // The recorder is detached before the base class takes the rest down, so it does not stay
    // installed for later tests.
    void TearDown() override {
        HapticManager::SetOutput(nullptr);
        ShopUiTest::TearDown();
    }
    UI::ButtonPayment& buy() const { return *screen.payment->paymentButton; }
    UI::ButtonReward& watch() const { return *screen.payment->rewardButton; }
    // Event names in call order. Comparing the whole list with one name also proves that nothing
    // else was tracked.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : sdk->CallsOf("TrackCustomEvent")) names.push_back(call.arguments["eventName"]);
        return names;
    }
    int unlockedBalls() const { return static_cast<int>(Shop::GetUnlockedItems(0).size()); }
    void open() {
        Shop::Show(nullptr);
        step(1, 1.f / 60.f);
    }
};

TEST_F(PaymentTest, ShortNumbers) {
    // Three significant digits, cut and not rounded: 12345 gives 12.3k, and 999999 stays 999k
    // where rounding would carry it to 1.00m. Below 1000 the fraction is dropped, so 0.5 is 0, and
    // negative numbers show as 0. Each further factor of 1000 takes the next suffix, as 3e123 and
    // 3e126 show with aa and ab.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0"},      {1, "1"},          {300, "300"},      {999, "999"},       {1000, "1.00k"},
        {1500, "1.50k"}, {12345, "12.3k"},  {999999, "999k"},  {1e6, "1.00m"},     {2.5e6, "2.50m"},
        {1e15, "1.00q"}, {3e123, "3.00aa"}, {3e126, "3.00ab"}, {1.0 / 0.0, "Inf"}, {-5, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Pelkin::Utils::ToShortString(value), text) << value;
}

TEST_F(PaymentTest, TooFewCoinsKeepTheBuyButtonOffAndARefusedPaymentChangesNothing) {
    // Balls: "250*x + 250" with one ball owned costs 500.
    buildAuthoredShop(499);
    open();
    EXPECT_EQ(buy().cost->text(), "500");
    EXPECT_FALSE(buy().button->interactable());
    tap(centreOf(buy().transform()));
    EXPECT_TRUE(events().empty()) << "a disabled button does nothing";
    const Item* promised = Shop::GetPreSelectedItem(0);
    // Goes past the disabled button, so the refusal has to come from the payment itself.
    buy().Pay();  // the event goes out before the request, so even a refused one is counted
    EXPECT_EQ(events(), std::vector<std::string>{"shop_payment"});
    EXPECT_EQ(CurrencyManager::Amount, 499);
    EXPECT_EQ(unlockedBalls(), 1);
    EXPECT_FALSE(screen.payment->IsRouletteRunning());
    // The item was saved as bought before the coins were asked for; the refusal takes that back.
    const auto saved = DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE");
    const auto record =
        std::find_if(saved.begin(), saved.end(), [&](const auto& p) { return p.configId == promised->Id(); });
    // The record must exist, which shows that the save was written, before its value can be read.
    ASSERT_NE(record, saved.end());
    EXPECT_EQ(record->currentValue, 0) << "not owned on disk either";
}

TEST_F(PaymentTest, BuyingRunsTheRouletteThenUnlocksThePreSelectedBallAndRaisesThePrice) {
    buildAuthoredShop(1000);
    open();
    ASSERT_TRUE(buy().button->interactable());
    // Taken before the tap, because the next promise may differ once this item is unlocked.
    Item* promised = Shop::GetPreSelectedItem(0);
    ASSERT_NE(promised, nullptr);
    tap(centreOf(buy().transform()));
    // The coins go with the tap, not with the unlock: 1000 - 500 leaves 500 while the roulette has
    // yet to spin.
    EXPECT_EQ(CurrencyManager::Amount, 500);
    EXPECT_EQ(events(), std::vector<std::string>{"shop_payment"});
    ASSERT_TRUE(screen.payment->IsRouletteRunning());
    EXPECT_FALSE(screen.visual->canvasGroup->interactable);
    EXPECT_FALSE(screen.pager->m_Interactable);
    // While it runs, one locked tile at a time is highlighted, its outline drawn, and nothing is unlocked yet.
    step(30, 1.f / 60.f);
    int lit = 0;
    // The selected ball's tile is left out because it wears the same outline and would be counted
    // as a second hit.
    for (UI::ItemVisual* tile : screen.visual->CurrentCategory()->CurrentPage()->items)
        if (tile->item != Shop::GetSelectedItem(0) && tile->outline->isActiveAndEnabled()) {
            ++lit;
            EXPECT_FLOAT_EQ(tile->transform().localScale().x, 1.1f);
        }
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(unlockedBalls(), 1);
    EXPECT_FALSE(felt.empty()) << "each hop is felt";
    // Success is kept for the unlock, so the hops so far must have used other patterns.
    EXPECT_EQ(std::count(felt.begin(), felt.end(), engine::HapticPattern::Success), 0);
    // Three seconds after the tap in all, by which time the roulette has to be over.
    step(150, 1.f / 60.f);
    EXPECT_FALSE(screen.payment->IsRouletteRunning());
    EXPECT_TRUE(promised->IsMaxedOut());
    EXPECT_EQ(Shop::GetSelectedItem(0), promised) << "auto-selected";
    EXPECT_EQ(felt.back(), engine::HapticPattern::Success);
    EXPECT_EQ(screen.preview->previewInstance->name(), promised->Preview3D());
    EXPECT_TRUE(screen.visual->canvasGroup->interactable);
    EXPECT_TRUE(screen.pager->m_Interactable);
    // Two balls are owned now: 250*2 + 250 = 750.
    EXPECT_EQ(buy().cost->text(), "750");
    EXPECT_FALSE(buy().button->interactable()) << "500 coins do not cover 750";
}

TEST_F(PaymentTest, PausingTheAppDuringTheRouletteUnlocksAtOnce) {
    buildAuthoredShop(600);
    open();
    Item* promised = Shop::GetPreSelectedItem(0);
    buy().Pay();
    ASSERT_TRUE(screen.payment->IsRouletteRunning());
    // No frame is stepped after the pause, so the unlock and the return of the controls have to
    // happen inside the broadcast.
    engine::FrameLoop::broadcastApplicationPause(true);
    EXPECT_FALSE(screen.payment->IsRouletteRunning());
    EXPECT_TRUE(promised->IsMaxedOut());
    EXPECT_TRUE(screen.visual->canvasGroup->interactable);
}

TEST_F(PaymentTest, ABoughtItemOutlivesAProcessThatEndsWithoutAPause) {
    // A kill or a crash sends no pause: whatever the player paid for must be on
    // disk already, whether the process ends during the roulette or after it.
    const struct {
        const char* when;
        int frames;
    } cases[] = {{"during the roulette", 30}, {"after the roulette", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Without this the second case would start with the ball bought in the first, and neither
        // the price nor the count of owned balls would fit.
        for (const char* file : {ShopRuntimeData::ItemFileName, ShopRuntimeData::PreSelectedItemFileName})
            std::filesystem::remove(DataReader::PathFor(file));
        buildAuthoredShop(1000);
        // Puts the full 1000 on disk first, so that a payment which failed to save would show up
        // as 1000 after the restart.
        CurrencyManager::Save();
        open();
        // Kept as an id and not as a pointer, since the item belongs to the shop that is reset
        // below.
        const int promised = Shop::GetPreSelectedItem(0)->Id();
        tap(centreOf(buy().transform()));
        ASSERT_EQ(CurrencyManager::Amount, 500);
        step(c.frames, 1.f / 60.f);
        // The 100 only tells the two cases apart: 30 frames are during the roulette, 200 are after
        // it.
        EXPECT_EQ(screen.payment->IsRouletteRunning(), c.frames < 100);

        // The process ends: no pause, no quit; the next one starts from disk.
        Shop::Reset();
        engine::FrameLoop::shutdown();
        engine::Settings::reopen();
        CurrencyManager::Load();
        EXPECT_EQ(CurrencyManager::Amount, 500) << "the coins are spent once";
        buildAuthoredShop(CurrencyManager::Amount);
        std::vector<int> owned;
        for (const Item* item : Shop::GetUnlockedItems(0)) owned.push_back(item->Id());
        // The ball owned from the start and the bought one, with nothing unlocked twice or in
        // addition.
        EXPECT_EQ(owned.size(), 2u);
        EXPECT_NE(std::find(owned.begin(), owned.end(), promised), owned.end()) << "the bought ball is owned";
        // The bought ball is selected when the roulette ends, so a process that ended earlier
        // makes no promise about which one is worn.
        if (c.frames >= 100) {
            EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), promised) << "and worn, as it was";
        }
        Shop::Reset();
        engine::FrameLoop::shutdown();
    }
}

TEST_F(PaymentTest, APageWhoseEquationGivesNoPriceSellsNothing) {
    // A fallback of 0 would give the ball away; a negative price would pay the player to take it.
    for (const char* equation : {"250*x +", "1/0", "sqrt(-1)", "-250", "100*x - 600"}) {
        SCOPED_TRACE(equation);
        // Each pass starts as a first run, because a leftover save or shop would change the number
        // of owned balls and with it x.
        Shop::Reset();
        engine::FrameLoop::shutdown();
        for (const char* file : {ShopRuntimeData::ItemFileName, ShopRuntimeData::PreSelectedItemFileName})
            std::filesystem::remove(DataReader::PathFor(file));
        buildAuthoredShop(100000);
        Page* balls = Shop::GetCategory(0)->pages[0].get();
        // Replaced after the build and before the opening, since opening is what works out the
        // price and logs the error.
        balls->payment->equation = equation;
        const Item* promised = Shop::GetPreSelectedItem(0);
        engine::LogCapture log;
        open();
        EXPECT_EQ(log.count(engine::LogLevel::Error, "\"" + promised->Name() + "\""), 1) << "the item is named";
        EXPECT_EQ(log.count(engine::LogLevel::Error, equation), 1);
        EXPECT_FALSE(buy().button->interactable());
        EXPECT_EQ(buy().cost->text(), "");
        buy().Pay();
        Shop::Pay(balls, -250);  // a caller that skips the button is refused too
        // Exactly one, even when the equation itself is -250: the button's Pay must stop before it
        // passes such a price on.
        EXPECT_EQ(log.count(engine::LogLevel::Error, "-250 for its item, which is no price"), 1);
        // Long enough for a roulette to finish, so an unlock started by mistake would be seen in
        // the count.
        step(200, 1.f / 60.f);
        EXPECT_EQ(CurrencyManager::Amount, 100000);
        EXPECT_EQ(unlockedBalls(), 1);
    }
}

TEST_F(PaymentTest, AShopThatCannotReadItsSaveSellsNothingThatRun) {
    // What is bought could not be kept: the save it would replace holds the player's real progress.
    ASSERT_TRUE(DataReader::WriteFile("{\"itemProgresses\":[]}", ShopRuntimeData::ItemFileName));
    DataReader::UseFileReaderForTests([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    buildAuthoredShop(1000);
    // Reading works again from here, yet the shop must stay read-only for the rest of the run.
    DataReader::UseFileReaderForTests(nullptr);
    ASSERT_TRUE(Shop::IsReadOnly());
    open();
    // The price is still shown, and 1000 coins would cover it, so the read-only state alone keeps
    // the button off.
    EXPECT_EQ(buy().cost->text(), "500");
    EXPECT_FALSE(buy().button->interactable());
    buy().Pay();
    step(200, 1.f / 60.f);
    EXPECT_EQ(CurrencyManager::Amount, 1000);
    EXPECT_EQ(unlockedBalls(), 1);
}

TEST_F(PaymentTest, InOrderPagesAndTheLastLockedItemUnlockWithoutTheRoulette) {
    TestCatalogue test;
    Page& page = test.addPage(0, 0, "Balls");
    page.unlockRandomly = false;
    test.addPage(1, 1, "Trails");
    test.addItem(0, 0, Label::Ball, 1);
    // Nothing bought yet out of two amounts, so this ball takes two payments.
    test.addItem(0, 1, Label::Ball, 0, 2);
    test.addItem(0, 2, Label::Ball);
    test.addItem(1, 100, Label::Trail, 1);
    buildShop(test);
    int taken = 0;
    // Accepts whatever is asked and adds it up, so that the sum at the end shows each price
    // charged once.
    Shop::AddAskToPay([&](PaymentType, double price) {
        taken += static_cast<int>(price);
        return true;
    });
    Shop::AddAskForCurrency([](PaymentType) { return 1e9; });
    open();
    Item* twoStep = Shop::GetItems(0)[1];
    // The price rises by 150 with each amount bought: 1 gives 300, 2 gives 450 and 3 gives 600.
    // The half-bought ball therefore raises it too.
    EXPECT_EQ(buy().cost->text(), "300") << "default equation, one amount bought";
    buy().Pay();
    EXPECT_FALSE(screen.payment->IsRouletteRunning());
    EXPECT_EQ(twoStep->Amount(), 1) << "the first locked item in page order";
    EXPECT_EQ(buy().cost->text(), "450") << "amounts count, not only whole items";
    buy().Pay();
    EXPECT_TRUE(twoStep->IsMaxedOut());
    EXPECT_EQ(buy().cost->text(), "600");
    // One locked item left: even a random page would not spin for it.
    page.unlockRandomly = true;
    buy().Pay();
    EXPECT_FALSE(screen.payment->IsRouletteRunning());
    EXPECT_TRUE(Shop::GetItems(0)[2]->IsMaxedOut());
    EXPECT_EQ(taken, 300 + 450 + 600);
    EXPECT_EQ(buy().cost->text(), "All items unlocked!");
    EXPECT_FALSE(buy().button->interactable());
}

TEST_F(PaymentTest, AWatchedVideoPaysItsCoinsOrUnlocksAnItem) {
    buildAuthoredShop(0);
    sdk->SetRewardedAvailable(false);
    open();
    EXPECT_EQ(watch().cost->text(), "200") << "'100*x + 100', one amount bought";
    EXPECT_FALSE(watch().button->interactable());
    EXPECT_FALSE(sdk->CallsOf("OnRewardedVideoButtonShown").empty());
    EXPECT_EQ(sdk->CallsOf("OnRewardedVideoButtonShown").back().arguments["rewardedType"], "200 Coin");
    // The button must follow the change of availability without a step or a new opening.
    sdk->SetRewardedAvailable(true);
    EXPECT_TRUE(watch().button->interactable());

    tap(centreOf(watch().transform()));
    // Checked before the first call is read by index.
    ASSERT_EQ(sdk->CallsOf("ShowRewardedVideo").size(), 1u);
    EXPECT_EQ(sdk->CallsOf("ShowRewardedVideo")[0].arguments["rewardedType"], UI::ShopScreenBuilder::RewardPlacement);
    ASSERT_TRUE(sdk->CompleteRewardedVideo(false));
    EXPECT_EQ(CurrencyManager::Amount, 0) << "an unfinished video gives nothing";
    tap(centreOf(watch().transform()));
    ASSERT_TRUE(sdk->CompleteRewardedVideo(true));
    EXPECT_EQ(CurrencyManager::Amount, 200);
    // One event for two videos: the unfinished one is not counted as a reward.
    EXPECT_EQ(events(), std::vector<std::string>{"shop_give_reward"});

    // An item reward unlocks the page's promised item as a purchase does.
    Page* balls = Shop::GetCategory(0)->pages[0].get();
    balls->reward->rewardType = RewardType::Item;
    Item* promised = Shop::GetPreSelectedItem(0);
    // The button was drawn for a coin reward, so it has to be redrawn after the type changes.
    watch().UpdateVisual(balls, 1);
    EXPECT_EQ(watch().cost->text(), "FREE!");
    watch().GiveReward();
    EXPECT_EQ(CurrencyManager::Amount, 400) << "the game pays item rewards in coins too";
    ASSERT_TRUE(screen.payment->IsRouletteRunning());
    step(200, 1.f / 60.f);
    EXPECT_TRUE(promised->IsMaxedOut());
    balls->reward->rewardType = RewardType::Coin;
}

}  // namespace
