// The chest room from opening to closing: rewards, room keys, the video refill and the way out.

#include "ChestRoomFixture.h"

#include "engine/storage/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/chestroom/ChestHidder.h"
#include "game/chestroom/CoinBalance.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Deals the rewards twelve times. Each deal must hold the eight defaults plus the best reward,
// nine in all, with the best one at a varying position.
TEST_F(ChestRoomTest, EveryChestGetsOneRewardAndTheBestIsInExactlyOne) {
    ChestRoomAdapter& panel = makePanel();
    ASSERT_EQ(panel.defaultRewards.size(), 8u);
    std::set<int> bestPositions;
    for (int visit = 0; visit < 12; ++visit) {
        panel.InitRewards();
        const auto& left = panel.RewardsLeft();
        ASSERT_EQ(left.size(), 9u);
        int best = 0;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i].sprite == panel.defaultBestReward.sprite) {
                ++best;
                bestPositions.insert(static_cast<int>(i));
            }
        EXPECT_EQ(best, 1);
        std::vector<int> amounts, expected;
        for (const auto& r : left) amounts.push_back(r.amount);
        for (const auto& r : panel.defaultRewards) expected.push_back(r.amount);
        expected.push_back(panel.defaultBestReward.amount);
        // Sorting both sides ignores the dealt order but still counts duplicates, so a reward that
        // is lost or dealt twice is noticed.
        std::sort(amounts.begin(), amounts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(amounts, expected);
    }
    // Needs at least four different positions in twelve deals, which a fixed place could not give.
    EXPECT_GT(bestPositions.size(), 3u) << "the best reward moves between visits";
}

TEST_F(ChestRoomTest, OpeningAChestPaysItsRewardAtOnceAndStoresIt) {
    ChestRoomAdapter& panel = makePanel();
    int closed = 0;
    panel.Show([&] { ++closed; });
    // Read after Show() and before the tap, because opening a chest removes the front reward.
    // Chest 4 is used on purpose: rewards go out in list order, whichever chest is tapped.
    const int first = panel.RewardsLeft().front().amount;
    Chest* chest = chests(panel)[4];
    open(chest);
    ASSERT_TRUE(chest->isOpen);
    ASSERT_TRUE(chest->Content().has_value());
    EXPECT_EQ(chest->Content()->amount, first);
    EXPECT_EQ(CurrencyManager::Amount, first);
    EXPECT_EQ(engine::Settings::getInt("currency"), first);
    EXPECT_EQ(panel.RewardsLeft().size(), 8u);
    EXPECT_EQ(usableKeys(panel), 2);
    EXPECT_EQ(closed, 0);
}

TEST_F(ChestRoomTest, TheBalanceShowsTheStoredCoinsAndCountsUpToEachReward) {
    CurrencyManager::Amount = 120;
    ChestRoomAdapter& panel = makePanel();
    panel.Show(nullptr);
    step(1, kFrame);
    Pelkin::Meta::RVModules::CoinBalance* balance =
        panel.gameObject().getComponentInChildren<Pelkin::Meta::RVModules::CoinBalance>();
    ASSERT_NE(balance, nullptr);
    const engine::Label& text = *balance->label.get();
    EXPECT_EQ(text.text(), "120");

    const int reward = panel.RewardsLeft().front().amount;
    open(chests(panel)[0]);  // the lid opens 0.3 s in; the count has run for a part of its time
    // open() runs ten frames of 0.05 s, so about 0.2 s of counting has passed since the lid
    // opened. The stored amount already has the full reward while the label lags behind.
    EXPECT_GT(balance->Shown(), 120);
    EXPECT_LT(balance->Shown(), 120 + reward) << "counts up rather than jumping";
    EXPECT_EQ(text.text(), std::to_string(balance->Shown()));
    // A full count time on top of the part already run is enough to reach the final number.
    waitSeconds(balance->countSeconds);
    EXPECT_EQ(text.text(), std::to_string(120 + reward));
    EXPECT_EQ(CurrencyManager::Amount, 120 + reward);

    // Coins earned between visits are not counted again: the next visit opens on the balance as it is.
    panel.OnNoThanksClicked();
    waitSeconds(0.5f);
    // Changed while the room is closed. One frame after the next Show() the label must read 900,
    // with no counting up from the old balance.
    CurrencyManager::Amount = 900;
    panel.Show(nullptr);
    step(1, kFrame);
    EXPECT_EQ(text.text(), "900");
}

TEST_F(ChestRoomTest, SmallAmountsRevealAPictureAndOthersTheirNumber) {
    struct Case {
        int amount;
        const char* reveal;
    };
    for (const Case c : {Case{1, "RevealBig"}, Case{50, "RevealText"}}) {
        SCOPED_TRACE(c.amount);
        ChestRoomAdapter& panel = makePanel();
        // All eight defaults and the best reward get the same amount, so the front reward has it
        // however the list is shuffled. This has to happen before Show().
        panel.defaultRewards.assign(8, {engine::Sprite::iconSprite(engine::IconId::Coin), c.amount});
        panel.defaultBestReward.amount = c.amount;
        panel.Show(nullptr);
        Chest* chest = chests(panel)[0];
        open(chest);
        ASSERT_NE(chest->LastReveal(), nullptr);
        EXPECT_EQ(chest->LastReveal()->gameObject().name(), c.reveal);
        // A reveal without a label skips the text check.
        if (engine::Label* text = chest->LastReveal()->text.get()) {
            EXPECT_EQ(text->text(), "50");
        }
        // Ends this case's panel before the next one is made, since a second panel does not
        // survive beside a living first one.
        engine::FrameLoop::shutdown();
    }
}

TEST_F(ChestRoomTest, TapsOnOpenChestsOrWithoutKeysDoNothing) {
    ChestRoomAdapter& panel = makePanel();
    panel.Show(nullptr);
    const std::vector<Chest*> all = chests(panel);
    open(all[0]);
    const int coins = CurrencyManager::Amount;
    // Taps the same chest again: keys and coins must both stay as they were after the first tap.
    open(all[0]);
    EXPECT_EQ(usableKeys(panel), 2) << "an open chest spends no key";
    EXPECT_EQ(CurrencyManager::Amount, coins);
    open(all[1]);
    open(all[2]);
    ASSERT_EQ(usableKeys(panel), 0);
    const int spent = CurrencyManager::Amount;
    // The fourth tap comes with all three keys spent, so the chest stays shut and pays nothing.
    open(all[3]);
    EXPECT_FALSE(all[3]->isOpen);
    EXPECT_EQ(CurrencyManager::Amount, spent);
}

TEST_F(ChestRoomTest, OutOfKeysOffersAVideoThenNoThanksAndTheVideoRefillsTheKeys) {
    ChestRoomAdapter& panel = makePanel();
    int closed = 0;
    panel.Show([&] { ++closed; });
    waitSeconds(0.6f);
    EXPECT_FLOAT_EQ(panel.canvasGroup.get()->alpha, 1.f) << "faded in";
    engine::GameObject& rv = *panel.rvButton.get();
    engine::GameObject& no = *panel.noThanksButton.get();
    EXPECT_FALSE(rv.activeSelf());
    const std::vector<Chest*> all = chests(panel);
    for (int i = 0; i < 3; ++i) open(all[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(rv.activeSelf()) << "offered as the last key is spent";
    EXPECT_FALSE(no.activeSelf());
    // The last open() already used 0.5 s, so this reaches 2.7 s, still short of the 3 s delay. The
    // next wait takes it to 3.5 s.
    waitSeconds(2.2f);
    EXPECT_FALSE(no.activeSelf());
    waitSeconds(0.8f);
    EXPECT_TRUE(no.activeSelf()) << "3 s after running out";

    backend->SetRewardedAvailable(true);
    panel.OnRVClicked();
    ASSERT_EQ(backend->CallsOf("ShowRewardedVideo").size(), 1u);
    EXPECT_EQ(backend->CallsOf("ShowRewardedVideo")[0].arguments["rewardedType"], "ChestRoom");
    // False means the video was not finished. The offer stays up, so the same button can be tapped
    // again below.
    ASSERT_TRUE(backend->CompleteRewardedVideo(false));
    EXPECT_TRUE(rv.activeSelf()) << "an unfinished video changes nothing";
    EXPECT_EQ(usableKeys(panel), 0);

    panel.OnRVClicked();
    ASSERT_TRUE(backend->CompleteRewardedVideo(true));
    EXPECT_FALSE(rv.activeSelf());
    EXPECT_FALSE(no.activeSelf());
    EXPECT_EQ(usableKeys(panel), 3);
    EXPECT_EQ(keys(panel).keys.size(), 3u) << "the same icons are used again";
    open(all[3]);
    EXPECT_TRUE(all[3]->isOpen);

    // Together with chest 3 these use up the refilled keys, and the 3 s delay starts over.
    open(all[4]);
    open(all[5]);
    waitSeconds(3.2f);
    ASSERT_TRUE(no.activeSelf());
    no.getComponent<engine::Button>()->press();
    EXPECT_EQ(closed, 1) << "the opener is called back as the room starts to leave";
    EXPECT_FALSE(engine::CanvasGroup::effectAt(panel.transform()).blocksRaycasts) << "taps go through while it fades";
    // Two frames are 0.1 s, which lands in the middle of the fade. Waiting the full close time
    // afterwards must leave the panel inactive without a second callback.
    step(2, kFrame);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_LT(panel.canvasGroup.get()->alpha, 1.f);
    EXPECT_GT(panel.canvasGroup.get()->alpha, 0.f) << "fading out, not gone in one frame";
    waitSeconds(ChestRoomAdapter::kCloseSeconds);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(ChestRoomTest, TheLastKeyOnTheLastChestClosesTheRoomASecondLater) {
    ChestRoomAdapter& panel = makePanel();
    // Set before Show() so that there are as many chests as keys. With no chest left to open,
    // running out of keys brings no video offer.
    view(panel).chestsMax = 3;
    int closed = 0;
    panel.Show([&] { ++closed; });
    const std::vector<Chest*> all = chests(panel);
    ASSERT_EQ(all.size(), 3u);
    for (Chest* c : all) open(c);
    EXPECT_FALSE(panel.rvButton.get()->activeSelf());
    EXPECT_TRUE(panel.gameObject().activeSelf());
    // With the 0.5 s inside the last open() this makes 0.9 s, just before the one-second close.
    // The next wait goes to 1.5 s, past it.
    waitSeconds(0.4f);
    EXPECT_EQ(closed, 0);
    waitSeconds(0.6f);
    EXPECT_EQ(closed, 1);
    waitSeconds(ChestRoomAdapter::kCloseSeconds + 0.05f);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    // Waits well beyond the fade to show that the callback does not run a second time.
    waitSeconds(2.f);
    EXPECT_EQ(closed, 1);
}

TEST_F(ChestRoomTest, ASecondVisitReusesChestsAndKeysAndClosesEveryChest) {
    ChestRoomAdapter& panel = makePanel();
    panel.Show(nullptr);
    const std::vector<Chest*> first = chests(panel);
    open(first[0]);
    open(first[1]);
    // The next Show() follows at once, with no frame in between, so the room is reopened before
    // its fade has run.
    panel.OnNoThanksClicked();
    // A copy, so the icon count of the first visit is kept while the second visit works on the
    // panel's own list.
    const std::vector<engine::ObjectRef<Pelkin::Meta::RVModules::KeyVisual>> icons = keys(panel).keys;
    int closed = 0;
    panel.Show([&] { ++closed; });
    step(1, kFrame);
    // Compares pointers, so the second visit must use the very same chest objects in the same
    // order.
    EXPECT_EQ(chests(panel), first);
    for (Chest* c : chests(panel)) EXPECT_FALSE(c->isOpen);
    EXPECT_EQ(keys(panel).keys.size(), icons.size());
    EXPECT_EQ(usableKeys(panel), 3);
    open(first[0]);
    EXPECT_TRUE(first[0]->isOpen) << "a chest opened last visit opens again";
    EXPECT_EQ(panel.RewardsLeft().size(), 8u) << "a fresh reward list";
}

TEST_F(ChestRoomTest, OnlyTheFirstPanelSurvives) {
    ChestRoomAdapter& first = makePanel();
    // The returned reference is dropped because this panel is not the one that stays. makePanel()
    // also runs a frame, so the extra panel is gone by the time the count is taken.
    makePanel();
    EXPECT_EQ(ChestRoomAdapter::Instance(), &first);
    EXPECT_EQ(engine::countAll<ChestRoomAdapter>(), 1);
    EXPECT_FALSE(first.gameObject().activeSelf()) << "hidden until shown";
}

}  // namespace
