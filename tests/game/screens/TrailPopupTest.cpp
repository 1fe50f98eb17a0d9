/*
 * Plays the real game scene up to the trail popup and checks what it shows, stores and hands out.
 * A test first sets the config and the two stored keys, then calls LoadGame and WinLevel, after
 * which either the popup stands over the run or the win screen is open. From there Wait moves time
 * across the popup's delays, taps press its buttons, and the recording backend decides how an
 * interstitial or a rewarded video ends. Progress lives in Settings and outlasts a level, so
 * writing the step count beforehand starts a test in the middle of a cycle.
 */
#include "ScreensFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ShopCategoryButtons.h"
#include "game/shop/ui/ShopIcons.h"
#include "game/shop/ui/ShopVisual.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Settings;
using Pelkin::Shop::Item;
using Pelkin::Shop::Shop;
using State = GameManager::GameRunState;

constexpr float kFrame = 1.f / 60.f;
// Holds the id of the trail being filled, and -1 once that trail has been won or given up.
constexpr const char* TrailKey = PopupTrailProgression::UnlockTrailPrefixKey;
// Counts the steps shown so far and is not set back when a trail is finished. The place in the
// cycle is its remainder: 12 steps with five per trail leave 2, so the next step starts at 40 %.
constexpr const char* StepsKey = PopupTrailProgression::PreviousLevelKey;
const std::vector<bool> WinScreenOnly{false, false, true, false};
// The popup belongs to the in-game screen, the second flag, so that flag stays set while the popup
// is open and the win screen, the third, waits behind it.
const std::vector<bool> OverTheRun{false, true, false, false};

// The real game scene, its shop fresh from the catalogue (every trail locked) in every test.
class TrailPopup : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Shop::Reset();
        RemoteConfigLoader::BonusLevelConfig.IsEnabled = false;  // every level ends at its gates
        recording->SetRewardedAvailable(true);
    }
    void TearDown() override {
        ScreensTest::TearDown();
        Shop::Reset();
    }

    static PopupTrailProgression& Popup() { return *UI()._gameScreen->_trailProgression; }
    static bool Shown(const engine::ObjectRef<engine::Button>& button) { return button->gameObject().activeSelf(); }
    static std::string Percent() { return Popup()._percentLabel->text(); }
    // Category 1 holds the trails. The result is null for an id the catalogue doesn't have, so
    // look up only ids known to be there or check the pointer first.
    static Item* TrailWithId(int id) {
        for (Item* trail : Shop::GetItems(1))
            if (trail->Id() == id) return trail;
        return nullptr;
    }

    /// Plays the loaded level to its final gate; the end interstitial completes and the end step runs.
    void WinLevel() {
        Tap("PlayButton");
        ASSERT_EQ(Game().GameState, State::RUNNING);
        Game().PassMultiplier(2, true);
        // The interstitial comes some frames after the gate, so this waits up to 300 frames, five
        // seconds, and stops as soon as one is pending. If none came, the assertion below fails;
        // it leaves this helper but not the calling test, which is why callers check the popup or
        // the screens themselves.
        for (int i = 0; i < 300 && recording->PendingInterstitials() == 0; ++i) step(1, kFrame);
        ASSERT_TRUE(recording->CompleteInterstitial());
    }
    /// Runs `seconds` of frames.
    static void Wait(float seconds) { step(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
    /// Leaves the win screen; the scene reloads for the next level.
    void NextLevel() {
        Game().BackToMenuAfterWin();
        step(2, kFrame);
    }
    /// A finger tap on the middle of `r`, wherever its canvas is.
    static void TapOn(const engine::Transform& r) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle.
        const auto corners = static_cast<const engine::RectTransform&>(r).worldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        // Input counts y from the other edge of the screen than the canvas does: on a screen 1920
        // high, a button centred at y 300 is touched at 1620.
        const glm::vec2 input{centre.x, static_cast<float>(engine::UiSystem::screenSize().y) - centre.y};
        engine::Input::fingerDown(1, input);
        engine::Input::fingerUp(1, input);
        step(1, kFrame);
    }
};

TEST_F(TrailPopup, FiveWinsFillOneTrailStepByStepAndTheFifthOffersIt) {
    RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel = 5;
    // Captures from before the first win, so the final check can tell that the offer was logged
    // once over all five.
    engine::LogCapture log;
    struct Step {
        const char* start;
        const char* end;
        const char* title;
    };
    const Step steps[] = {
        {"0%", "20%", ""}, {"20%", "40%", ""}, {"40%", "60%", ""}, {"60%", "80%", ""}, {"80%", "100%", "NEW TRAIL"}};
    LoadGame();
    int trail = -1;
    for (int win = 1; win <= 5; ++win) {
        SCOPED_TRACE(testing::Message() << "win " << win);
        const Step& s = steps[win - 1];
        const bool last = win == 5;
        WinLevel();
        ASSERT_TRUE(Popup().IsShown());
        EXPECT_EQ(Screens(), OverTheRun);
        EXPECT_EQ(Percent(), s.start);
        EXPECT_EQ(Popup()._titleLabel->text(), s.title);
        // The popup picks the trail itself on the first win, so its id is read back from the store
        // and the later wins are held to it.
        if (win == 1) trail = Settings::getInt(TrailKey, -1);
        EXPECT_EQ(Settings::getInt(TrailKey, -1), trail) << "one trail is filled all along";
        // The count has already gone up when the popup appears, before the fill has moved.
        EXPECT_EQ(Settings::getInt(StepsKey, 0), win);
        const Item* item = Popup()._item;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Id(), trail);
        EXPECT_FALSE(item->IsMaxedOut());
        const auto icon = Pelkin::Shop::UI::ShopIcons::Find(item->Icon());
        EXPECT_EQ(Popup()._shadowImage->sprite.get(), icon.get());
        // A black copy of the icon lies behind the coloured one, so the part not yet filled shows
        // as a silhouette.
        EXPECT_EQ(Popup()._shadowImage->color, glm::vec4(0.f, 0.f, 0.f, 1.f));
        EXPECT_EQ(Popup()._image->sprite.get(), icon.get());
        EXPECT_FLOAT_EQ(Popup()._image->fillAmount(), (win - 1) / 5.f);
        EXPECT_FALSE(Shown(Popup()._getItBtn));
        EXPECT_FALSE(Shown(Popup()._loseItBtn));

        // 0.95 s is 57 frames, just short of the wait, so a fill that started early would show
        // here.
        Wait(0.95f);
        EXPECT_EQ(Percent(), s.start) << "the fill waits a second";
        Wait(0.85f);  // 1.8 s: the 0.75 s fill is over
        EXPECT_EQ(Percent(), s.end);
        EXPECT_FLOAT_EQ(Popup()._image->fillAmount(), win / 5.f);
        EXPECT_EQ(Shown(Popup()._getItBtn), last) << "get-it comes at once when full";
        EXPECT_FALSE(Shown(Popup()._loseItBtn));
        EXPECT_EQ(Popup()._particuleEffect->activeSelf(), last);
        // The offer is announced together with the get-it button, so the four incomplete steps
        // must leave the list empty.
        EXPECT_EQ(Announced(), last ? std::vector<std::string>{"New Trail"} : std::vector<std::string>{});

        // The 2.5 s run from the end of the fill, at 1.75 s, so the change is due at 4.25 s. This
        // wait ends at 4.1 s and the next at 4.4 s, one on each side of it.
        Wait(2.3f);
        EXPECT_TRUE(Popup().IsShown());
        EXPECT_FALSE(Shown(Popup()._loseItBtn)) << "lose-it waits 2.5 s";
        Wait(0.3f);
        if (!last) {
            EXPECT_FALSE(Popup().IsShown()) << "an incomplete step closes by itself after 2.5 s";
            EXPECT_EQ(Screens(), WinScreenOnly);
            NextLevel();
            continue;
        }
        EXPECT_TRUE(Shown(Popup()._loseItBtn));
        Wait(5.f);
        EXPECT_TRUE(Popup().IsShown()) << "the offer waits for the player";
        EXPECT_EQ(Screens(), OverTheRun);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Info, "Reward Video------------------New Trail"), 1);
}

TEST_F(TrailPopup, TheFillEasesOutAndTheLabelShowsEveryWholePercentOnTheWay) {
    RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel = 5;
    // One step already shown makes this win the second of five, so the fill runs from 20 % to 40
    // %.
    Settings::setInt(StepsKey, 1);
    LoadGame();
    WinLevel();
    std::set<int> seen;
    for (int frame = 0; frame < 120; ++frame) {
        step(1, kFrame);
        const float fill = Popup()._image->fillAmount();
        // Rounds the way the label is expected to, with halves going to the even number.
        const std::string expected = std::to_string(std::lrint(fill * 100.f)) + "%";
        ASSERT_EQ(Percent(), expected) << "frame " << frame << ", fill " << fill;
        seen.insert(static_cast<int>(std::lrint(fill * 100.f)));
        if (frame == 81) {  // 1.375 s: half the fill's time, three quarters of its way
            // The way covered is 1 - (1 - t)². After 82 frames t is about 0.49, which gives 0.74
            // of the way and a fill of 0.2 + 0.2 × 0.74 = 0.348. An even fill would be near 0.30
            // and fail.
            EXPECT_NEAR(fill, 0.35f, 0.005f);
        }
    }
    std::set<int> all;
    for (int percent = 20; percent <= 40; ++percent) all.insert(percent);
    // No percent may be skipped. The fill is fastest at its start, at twice its average speed: 20
    // points over 45 frames make at most about 0.89 points a frame, so each whole number gets a
    // frame of its own.
    EXPECT_EQ(seen, all);
}

TEST_F(TrailPopup, EachStepRunsFromItsShareToTheNextRoundingHalvesToEven) {
    struct Case {
        int every;
        int stepsShown;
        const char* start;
        const char* end;
        bool offered;
    };
    // Start and end are the step's place in the cycle divided by its length. One of 8 is 12.5 %
    // and shows as 12, three of 8 is 37.5 % and shows as 38; 12 steps in cycles of five leave 2,
    // hence 40 % to 60 %. With one step per trail each win goes from 0 % to 100 %.
    for (const Case c :
         {Case{1, 0, "0%", "100%", true}, Case{1, 3, "0%", "100%", true}, Case{8, 1, "12%", "25%", false},
          Case{8, 3, "38%", "50%", false}, Case{3, 2, "67%", "100%", true}, Case{5, 12, "40%", "60%", false}}) {
        SCOPED_TRACE(testing::Message() << "every " << c.every << ", shown " << c.stepsShown);
        RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel = c.every;
        Settings::setInt(StepsKey, c.stepsShown);
        // The recording keeps the calls of the earlier cases, so each case counts from what is
        // already there.
        const std::size_t announced = Announced().size();
        LoadGame();
        WinLevel();
        ASSERT_TRUE(Popup().IsShown());
        EXPECT_EQ(Percent(), c.start);
        EXPECT_EQ(Popup()._titleLabel->text(), c.offered ? "NEW TRAIL" : "");
        Wait(1.8f);
        EXPECT_EQ(Percent(), c.end);
        EXPECT_EQ(Shown(Popup()._getItBtn), c.offered);
        EXPECT_EQ(Announced().size(), announced + (c.offered ? 1 : 0));
        EXPECT_EQ(Settings::getInt(StepsKey, 0), c.stepsShown + 1);
    }
}

TEST_F(TrailPopup, AWatchedUnlockVideoGivesTheTrailToTheBallAndToTheShopNeverOpened) {
    Settings::setInt(TrailKey, 105);  // Trail Neon
    // The cycle is five steps unless the config says otherwise, so with four shown this win
    // completes the trail.
    Settings::setInt(StepsKey, 4);
    LoadGame();
    ASSERT_FALSE(Player()._visualTrail) << "no trail owned, none worn";
    WinLevel();
    Wait(1.8f);
    ASSERT_TRUE(Shown(Popup()._getItBtn));
    Tap("GetItButton");
    auto shown = Calls("ShowRewardedVideo");
    ASSERT_EQ(shown.size(), 1u);
    // The video goes by another name than the button's announcement, which is "New Trail".
    EXPECT_EQ(shown[0].arguments["rewardedType"], "UnlockTrail");
    EXPECT_TRUE(Popup().IsShown()) << "it waits for the video";

    ASSERT_TRUE(recording->CompleteRewardedVideo(true));
    Item* neon = TrailWithId(105);
    ASSERT_NE(neon, nullptr);
    EXPECT_EQ(Popup()._item, neon);
    EXPECT_TRUE(neon->IsMaxedOut());
    EXPECT_EQ(Shop::GetSelectedItem(1), neon);
    // The default of 0 differs from the expected value, so this passes only if -1 was really
    // written and not if the key is missing.
    EXPECT_EQ(Settings::getInt(TrailKey, 0), -1);
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Screens(), WinScreenOnly);
    // Checked before the next level loads, so the trail must reach the ball that is already in the
    // scene.
    ASSERT_NE(Player()._visualTrail.get(), nullptr);
    EXPECT_EQ(Player()._visualTrail->name(), "trail_neon") << "the ball wears it at once";

    // The next level starts in it, and the shop, opened for the first time, has it unlocked and selected.
    NextLevel();
    EXPECT_EQ(Player()._visualTrail->name(), "trail_neon");
    Tap("ShopButton");
    auto* visual = engine::findFirstActive<Pelkin::Shop::UI::ShopVisual>();
    ASSERT_NE(visual, nullptr);
    ASSERT_TRUE(visual->IsShown());
    ASSERT_FALSE(visual->shopCategoryButtons.empty());
    ASSERT_GE(visual->shopCategoryButtons[0]->categoryButtons.size(), 2u);
    // Tapped through its transform because the tab button is reached from the shop's own lists,
    // not by a name under the UI root.
    TapOn(visual->shopCategoryButtons[0]->categoryButtons[1]->transform());
    ASSERT_EQ(visual->currentCategoryIndex, 1) << "the trails tab";
    // The tile is found by the item's address, so the shop has to show the very object the popup
    // unlocked.
    Pelkin::Shop::UI::ItemVisual* tile = nullptr;
    for (auto* page : visual->categories[1]->PageVisualList)
        for (auto* candidate : page->items)
            if (candidate->item == neon) tile = candidate;
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->gameObject().activeInHierarchy());
    EXPECT_TRUE(tile->toggle->interactable()) << "drawn unlocked";
    EXPECT_TRUE(tile->toggle->isOn()) << "and selected";
}

TEST_F(TrailPopup, AnUnlockVideoNotWatchedToTheEndKeepsThePopupWithBothButtons) {
    Settings::setInt(StepsKey, 4);
    LoadGame();
    WinLevel();
    // 4.4 s in all, past the 4.25 s at which lose-it joins get-it.
    Wait(1.8f + 2.6f);
    ASSERT_TRUE(Shown(Popup()._getItBtn));
    ASSERT_TRUE(Shown(Popup()._loseItBtn));
    const int chosen = Settings::getInt(TrailKey, -1);
    Tap("GetItButton");
    Wait(0.3f);
    Tap("GetItButton");  // a second tap while the video plays
    EXPECT_EQ(Calls("ShowRewardedVideo").size(), 1u) << "one video at a time";

    ASSERT_TRUE(recording->CompleteRewardedVideo(false));
    // Far longer than the 2.5 s after which an incomplete step closes, so a popup that shut itself
    // after the failed video would be caught. The trail stays locked and stays the chosen one,
    // ready for another try.
    Wait(5.f);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_EQ(Screens(), OverTheRun);
    EXPECT_TRUE(Shown(Popup()._getItBtn));
    EXPECT_TRUE(Shown(Popup()._loseItBtn));
    EXPECT_FALSE(Popup()._item->IsMaxedOut());
    EXPECT_EQ(Shop::GetSelectedItem(1), nullptr);
    EXPECT_EQ(Settings::getInt(TrailKey, -1), chosen);

    Tap("GetItButton");
    EXPECT_EQ(Calls("ShowRewardedVideo").size(), 2u) << "the player may try again";
    ASSERT_TRUE(recording->CompleteRewardedVideo(true));
    EXPECT_TRUE(TrailWithId(chosen)->IsMaxedOut());
    EXPECT_EQ(Screens(), WinScreenOnly);
}

TEST_F(TrailPopup, LosingTheTrailForgetsItAndOpensTheWinScreen) {
    Settings::setInt(StepsKey, 4);
    LoadGame();
    WinLevel();
    Wait(1.8f + 2.6f);
    const Item* lost = Popup()._item;
    Tap("LoseItButton");
    // Giving up clears the remembered trail just as winning it does, and the default of 0 again
    // proves that -1 was stored.
    EXPECT_EQ(Settings::getInt(TrailKey, 0), -1);
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Screens(), WinScreenOnly);
    EXPECT_FALSE(lost->IsMaxedOut());
    EXPECT_TRUE(Calls("ShowRewardedVideo").empty());

    // The next win starts a new cycle, on a trail drawn afresh.
    NextLevel();
    WinLevel();
    ASSERT_TRUE(Popup().IsShown());
    // The lost step was the fifth, and 5 leaves no remainder in a cycle of five, so the fill
    // begins at nothing while the stored count goes on to 6.
    EXPECT_EQ(Percent(), "0%");
    EXPECT_EQ(Settings::getInt(TrailKey, -1), Popup()._item->Id());
    EXPECT_EQ(Settings::getInt(StepsKey, 0), 6);
}

TEST_F(TrailPopup, ARememberedTrailThatIsNoLongerLockedMakesWayForAnother) {
    struct Case {
        const char* name;
        int remembered;
        bool unlockedInTheShop;
    };
    for (const Case c :
         {Case{"unlocked in the shop meanwhile", 103, true}, Case{"gone from the catalogue", 999, false}}) {
        SCOPED_TRACE(c.name);
        Settings::setInt(TrailKey, c.remembered);
        Settings::setInt(StepsKey, 2);
        LoadGame();
        // The items exist once the game has loaded, so the unlock comes after LoadGame, and before
        // the win at which the popup looks at the remembered trail.
        if (c.unlockedInTheShop) Shop::UnlockItem(TrailWithId(c.remembered), false, true);
        WinLevel();
        ASSERT_TRUE(Popup().IsShown());
        const Item* item = Popup()._item;
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->Id(), c.remembered);
        EXPECT_FALSE(item->IsMaxedOut());
        EXPECT_EQ(item->Tags()[0], Pelkin::Shop::Label::Trail);
        EXPECT_EQ(Settings::getInt(TrailKey, -1), item->Id());
        EXPECT_EQ(Percent(), "40%") << "the count goes on";
        EXPECT_EQ(Settings::getInt(StepsKey, 0), 3);
    }
}

TEST_F(TrailPopup, WithNoLockedTrailLeftTheWinScreenOpensAtOnceAndNothingIsStored) {
    // Both a remembered trail and none at all have to lead to the same result when nothing is left
    // to unlock.
    for (const int remembered : {103, -1}) {
        SCOPED_TRACE(remembered);
        // Clears what the round before left; for -1 the key then stays absent, which is a
        // different state from a stored -1.
        Settings::deleteKey(TrailKey);
        if (remembered != -1) Settings::setInt(TrailKey, remembered);
        Settings::setInt(StepsKey, 2);
        LoadGame();
        for (Item* trail : Shop::GetItems(1))
            if (!trail->IsMaxedOut()) Shop::UnlockItem(trail, false, true);
        WinLevel();
        EXPECT_FALSE(Popup().IsShown());
        EXPECT_EQ(Screens(), WinScreenOnly);
        // Reading the value alone could not tell a missing key from a stored -1, so its presence
        // is checked as well.
        EXPECT_EQ(Settings::hasKey(TrailKey), remembered != -1);
        EXPECT_EQ(Settings::getInt(TrailKey, -1), remembered);
        // A win without a popup does not count as a step.
        EXPECT_EQ(Settings::getInt(StepsKey, 0), 2);
    }
}

TEST_F(TrailPopup, WithTheShopDisabledAWinGoesStraightToTheWinScreen) {
    RemoteConfigLoader::ShopConfig.IsEnabled = false;
    LoadGame();
    WinLevel();
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Screens(), WinScreenOnly);
    // Gives a popup that came late the time to appear and to store or announce something before
    // the checks below.
    Wait(3.f);
    EXPECT_FALSE(Settings::hasKey(TrailKey));
    EXPECT_FALSE(Settings::hasKey(StepsKey));
    EXPECT_TRUE(Announced().empty());
}

}  // namespace
