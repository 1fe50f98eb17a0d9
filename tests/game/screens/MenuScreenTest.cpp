/*
 * Drives the main menu inside a loaded game and checks which screen is up, what the menu shows,
 * what it stores and which SDK calls it makes. A stored level or a remote switch has to be set
 * before LoadGame, because the menu takes its look from them as it loads. Buttons are tapped by
 * name, as a player would; where a handler is called directly, the hidden or covered button is
 * bypassed and the handler's own guard is put to work. Motions are checked by stepping a fixed
 * number of 1/60 s frames.
 */
#include "ScreensFixture.h"

#include "game/shop/data/Shop.h"
#include "game/world/SoundManager.h"

#include "game/screens/ScreenStyle.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using State = GameManager::GameRunState;
using engine::Settings;

class MenuScreens : public ScreensTest {
protected:
    // Looked up again at each call, so after another LoadGame it gives the current menu.
    // References to the menu's parts are likewise taken after loading and not carried over a
    // reload.
    static MenuScreen& Menu() { return *UI()._menuScreen; }
};

TEST_F(MenuScreens, TappingPlayStartsTheRunOnceWithTheButtonSound) {
    Settings::setInt("current_level_index", 4);
    LoadGame();
    step(20, 1.f / 60.f);  // the menu has faded in
    Tap("PlayButton");
    EXPECT_EQ(Game().GameState, State::RUNNING);
    // The first entry is the menu and the second the run's screen.
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
    ASSERT_EQ(Calls("OnGameStarted").size(), 1u);
    EXPECT_EQ(Calls("OnGameStarted")[0].arguments["levelNumber"], "4");
    EXPECT_EQ(SoundManager::Instance()->soundButton.simultaneousPlayCount, 1);

    Tap("PlayButton");  // the menu is gone: the tap reaches nothing
    // The direct call gets past the hidden button, so the handler itself has to refuse; otherwise
    // a second OnGameStarted would be recorded.
    Menu().OnPlayPressed();
    EXPECT_EQ(Calls("OnGameStarted").size(), 1u);
    EXPECT_EQ(Game().GameState, State::RUNNING);
}

TEST_F(MenuScreens, TheLevelLabelOrTheBonusBannerInTheMenuAndInTheRun) {
    struct Case {
        int level;
        bool bonusLevels;
        const char* menuText;  // null: the banner instead
        const char* runText;
    };
    // Level 5 comes twice with the switch on and off: only with it on is it a bonus level, so the
    // number alone does not decide. Levels 4 and 12 stay ordinary although the switch is on.
    for (const Case c : {Case{4, true, "Level 4", "Level 4"}, Case{5, true, nullptr, "Bonus Level"},
                         Case{5, false, "Level 5", "Level 5"}, Case{12, true, "Level 12", "Level 12"}}) {
        SCOPED_TRACE(c.level);
        RemoteConfigLoader::BonusLevelConfig.IsEnabled = c.bonusLevels;
        Settings::setInt("current_level_index", c.level);
        LoadGame();
        EXPECT_EQ(Menu()._levelText->gameObject().activeSelf(), c.menuText != nullptr);
        EXPECT_EQ(Menu()._bonusLevelBanner->activeSelf(), c.menuText == nullptr);
        if (c.menuText) {
            EXPECT_EQ(Menu()._levelText->text(), c.menuText);
        }

        Tap("PlayButton");
        GameScreen& run = *UI()._gameScreen;
        EXPECT_EQ(run._levelText->text(), c.runText);
        // A null menuText marks the bonus case, and a bonus run hides the score as well.
        EXPECT_EQ(run._scoreText->gameObject().activeSelf(), c.menuText != nullptr);
    }
}

TEST_F(MenuScreens, TheShopRowFollowsTheSwitchAndPlayWaitsWhileTheShopIsOpen) {
    RemoteConfigLoader::ShopConfig.IsEnabled = false;
    LoadGame();
    EXPECT_FALSE(Menu()._bottomButtonsMenu->activeSelf());

    RemoteConfigLoader::ShopConfig.IsEnabled = true;
    LoadGame();
    ASSERT_TRUE(Menu()._bottomButtonsMenu->activeSelf());
    int shows = 0, hides = 0;
    // A non-null marker that is never dereferenced. Had it started as null, the later check could
    // not tell a null category passed by the menu from a callback that never ran.
    Pelkin::Shop::Category* shownWith = reinterpret_cast<Pelkin::Shop::Category*>(1);
    const auto showId = Pelkin::Shop::Shop::askToShow.subscribe([&](Pelkin::Shop::Category* category) {
        ++shows;
        shownWith = category;
    });
    const auto hideId = Pelkin::Shop::Shop::askToHide.subscribe([&] { ++hides; });

    Tap("ShopButton");
    EXPECT_TRUE(Menu().IsShopOpen());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownWith, nullptr);
    Menu().OnShopPressed();  // already open
    // Play is refused while the shop is open, even when its handler is called directly. The same
    // button starts the run once the shop is closed.
    Menu().OnPlayPressed();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Game().GameState, State::MENU);

    Menu().OnMenuPressed();
    Menu().OnMenuPressed();  // already closed
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(Menu().IsShopOpen());
    Tap("PlayButton");
    EXPECT_EQ(Game().GameState, State::RUNNING);
    // The events outlive this test while the callbacks refer to its local counters, so they must
    // be removed before it returns. Between subscribing and here the body uses EXPECT and not
    // ASSERT, since a failed ASSERT would return early and leave them attached.
    Pelkin::Shop::Shop::askToShow.unsubscribe(showId);
    Pelkin::Shop::Shop::askToHide.unsubscribe(hideId);
}

TEST_F(MenuScreens, SettingsSwitchesAreStoredAndShownAgainAfterAReload) {
    LoadGame();
    EXPECT_FALSE(Named("SettingsPanel").activeSelf());
    Tap("SettingsButton");
    ASSERT_TRUE(Named("SettingsPanel").activeSelf());
    EXPECT_FALSE(Named("RestorePurchaseButton").activeSelf());
    EXPECT_EQ(Menu()._soundButtonImage->sprite, Menu()._soundOnSprite);
    EXPECT_EQ(Menu()._vibrationButtonImage->sprite, Menu()._vibrationOnSprite);

    Tap("SoundButton");
    // The two settings have opposite senses: MutePreference is 1 when sound is off, haptics_on is
    // 0 when vibration is off.
    EXPECT_EQ(Settings::getInt("MutePreference"), 1);
    EXPECT_EQ(Menu()._soundButtonImage->sprite, Menu()._soundOffSprite);
    Tap("VibrationButton");
    // The default of 1 makes an absent key read as on, so the 0 shows that the tap really stored a
    // value.
    EXPECT_EQ(Settings::getInt("haptics_on", 1), 0);
    EXPECT_EQ(Menu()._vibrationButtonImage->sprite, Menu()._vibrationOffSprite);
    Tap("PrivacyButton");
    ASSERT_EQ(Calls("ShowGDPRSettings").size(), 1u);
    EXPECT_EQ(Calls("ShowGDPRSettings")[0].arguments["onSettingsClosed"], "null");
    // The restore button is hidden, so a tap could not reach it; its handler is called instead.
    Menu().OnSettingsRestorePurchasePressed();
    ASSERT_EQ(Calls("RestorePurchases").size(), 1u);
    EXPECT_EQ(Calls("RestorePurchases")[0].arguments["successCallback"], "null");
    Tap("CloseButton");
    step(30, 1.f / 60.f);
    EXPECT_FALSE(Named("SettingsPanel").activeSelf());

    LoadGame();
    EXPECT_EQ(Menu()._soundButtonImage->sprite, Menu()._soundOffSprite);
    EXPECT_EQ(Menu()._vibrationButtonImage->sprite, Menu()._vibrationOffSprite);
    Tap("SettingsButton");
    Tap("SoundButton");
    Tap("VibrationButton");
    EXPECT_EQ(Settings::getInt("MutePreference"), 0);
    EXPECT_EQ(Settings::getInt("haptics_on"), 1);
    EXPECT_EQ(Menu()._soundButtonImage->sprite, Menu()._soundOnSprite);
    EXPECT_EQ(Menu()._vibrationButtonImage->sprite, Menu()._vibrationOnSprite);
}

TEST_F(MenuScreens, SwitchesWearTheAccentWhenOnAndAreGreyedWhenOff) {
    // Pointers to members let one body check both switches, and they can be applied to whichever
    // menu is current after a reload.
    struct Case {
        const char* button;
        engine::ObjectRef<engine::Image> MenuScreen::*face;
        engine::ObjectRef<engine::Image> MenuScreen::*picture;
    };
    // Grey means that the largest and smallest of red, green and blue differ by less than 0.1:
    // (0.5, 0.55, 0.52) passes with 0.05. Alpha is not looked at.
    const auto grey = [](glm::vec4 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.1f; };
    for (const Case c :
         {Case{"SoundButton", &MenuScreen::_soundButtonFace, &MenuScreen::_soundButtonImage},
          Case{"VibrationButton", &MenuScreen::_vibrationButtonFace, &MenuScreen::_vibrationButtonImage}}) {
        SCOPED_TRACE(c.button);
        LoadGame();
        Tap("SettingsButton");
        // These refer to the live images, so after the tap they show the new colours without being
        // fetched again. They are not used after the reload below.
        const engine::Image& face = *(Menu().*c.face);
        const engine::Image& picture = *(Menu().*c.picture);
        EXPECT_EQ(face.color, ScreenStyle::Purple) << "on: the accent";
        EXPECT_EQ(picture.color, ScreenStyle::White);

        Tap(c.button);
        EXPECT_TRUE(grey(face.color)) << "off: greyed";
        EXPECT_TRUE(grey(picture.color));
        EXPECT_NE(face.color, ScreenStyle::Field) << "not the plain tile of the other buttons";
        EXPECT_LT(picture.color.r, 0.75f) << "the picture reads as dimmed on the grey face";

        LoadGame();  // the stored state is painted when the menu opens again
        EXPECT_TRUE(grey((Menu().*c.face)->color));
        Tap("SettingsButton");
        Tap(c.button);
        EXPECT_EQ((Menu().*c.face)->color, ScreenStyle::Purple);
    }
}

TEST_F(MenuScreens, TheSettingsPanelComesAndGoesWithAMotion) {
    LoadGame();
    step(30, 1.f / 60.f);
    Tap("SettingsButton");
    engine::CanvasGroup& panel = *Menu()._settingsGroup;
    engine::Transform& card = *Menu()._settingsCard;
    // One frame is enough to start the motion and too short to finish it. The 29 that follow make
    // 30, half a second, by which time it must be over.
    step(1, 1.f / 60.f);
    EXPECT_TRUE(Named("SettingsPanel").activeSelf());
    EXPECT_GT(panel.alpha, 0.f);
    EXPECT_LT(panel.alpha, 1.f) << "the dim and card fade in";
    EXPECT_LT(card.localScale().x, 1.f) << "the card grows into place";
    step(29, 1.f / 60.f);
    EXPECT_FLOAT_EQ(panel.alpha, 1.f);
    EXPECT_NEAR(card.localScale().x, 1.f, 1e-4f);

    Tap("CloseButton");
    step(1, 1.f / 60.f);
    EXPECT_TRUE(Named("SettingsPanel").activeSelf()) << "still leaving";
    EXPECT_LT(panel.alpha, 1.f);
    EXPECT_FALSE(engine::CanvasGroup::effectAt(card).interactable);
    EXPECT_FALSE(engine::CanvasGroup::effectAt(card).blocksRaycasts) << "a tap meanwhile reaches the menu";
    step(29, 1.f / 60.f);
    EXPECT_FALSE(Named("SettingsPanel").activeSelf());

    // Opened again: in one piece, at full size, taking taps.
    Tap("SettingsButton");
    step(30, 1.f / 60.f);
    EXPECT_FLOAT_EQ(panel.alpha, 1.f);
    // Closing switched this off on the same panel, so opening has to switch it on again; the
    // SoundButton tap then confirms that input arrives.
    EXPECT_TRUE(engine::CanvasGroup::effectAt(card).interactable);
    Tap("SoundButton");
    EXPECT_EQ(Settings::getInt("MutePreference"), 1);
}

TEST_F(MenuScreens, TheMenuSlidesItsPartsInAndAlwaysEndsInPlace) {
    const std::vector<std::string> parts{"Title", "Level", "PlayButton", "BottomButtons", "SettingsButton"};
    const auto positions = [&] {
        std::vector<glm::vec2> at;
        for (const std::string& name : parts)
            at.push_back(static_cast<engine::RectTransform*>(Find(Menu().transform(), name))->anchoredPosition());
        return at;
    };
    LoadGame();
    // Read before any step, so these are the places the parts enter from; 36 frames later they
    // have come to rest.
    const std::vector<glm::vec2> first = positions();
    step(36, 1.f / 60.f);
    const std::vector<glm::vec2> rest = positions();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]);
        EXPECT_GT(glm::distance(first[i], rest[i]), 20.f) << "came from elsewhere, not in one frame";
    }
    // Shown again in the middle of its entrance (the chest room closing, say): it ends where it belongs.
    step(6, 1.f / 60.f);
    // Each Show interrupts the entrance of the one before. If it took the parts' momentary places
    // as their resting places, they would end displaced, which the exact comparison with rest
    // would reveal.
    Menu().Show();
    step(3, 1.f / 60.f);
    Menu().Show();
    step(36, 1.f / 60.f);
    EXPECT_EQ(positions(), rest);
    Tap("PlayButton");
    EXPECT_EQ(Game().GameState, State::RUNNING);
}

TEST_F(MenuScreens, TheChestRoomOpensFirstAndTheMenuAfterItCloses) {
    int keys = 3;
    std::function<void()> onClose;
    // Stands in for the chest room: it reports whether it opened and keeps the close callback, so
    // the test decides when the room closes. With the keys spent, asking again would give false.
    ScreenLinks::TryOpenChestRoom = [&](std::function<void()> close) {
        if (keys < 3) return false;
        keys = 0;  // opening uses the keys up
        onClose = std::move(close);
        return true;
    };
    LoadGame();
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Announced(), (std::vector<std::string>{"Chest Room keys"}));
    // An ASSERT, because calling an empty std::function below would throw.
    ASSERT_TRUE(onClose);

    onClose();
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Announced().size(), 1u);
    Tap("PlayButton");
    EXPECT_EQ(Game().GameState, State::RUNNING);
}

}  // namespace
