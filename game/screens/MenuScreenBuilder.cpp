#include "engine/core/GameObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/ScreenStyle.h"

using engine::IconId;
using engine::RectTransform;
using engine::Sprite;
using namespace ScreenStyle;

namespace {

// The images of a settings switch that show its state.
struct SwitchImages {
    engine::Image* face = nullptr;
    engine::Image* edge = nullptr;
    engine::Image* picture = nullptr;
};

// A square switch with its picture and a caption under it; the menu paints it on or off.
SwitchImages SettingsSwitch(engine::Transform& card, const char* name, float x, const char* caption, MenuScreen& menu,
                            void (MenuScreen::*handler)()) {
    RectTransform& r = TopCentre(card, name, x, 190.f, {230.f, 230.f});
    ButtonParts parts = AddButton(r, Field, CardEdge);
    parts.button->onClick.add([&menu, handler] { (menu.*handler)(); });
    SwitchImages images;
    images.edge = r.gameObject().getComponent<engine::Image>();
    images.face = parts.face->gameObject().getComponent<engine::Image>();
    images.picture = &AddIcon(*parts.face, IconId::SoundOn, {0.f, 0.f}, 140.f, White);
    AddLabel(TopCentre(card, "Caption", x, 432.f, {300.f, 60.f}), caption, 44.f, InkSoft,
             engine::TextAnchor::MiddleCenter, false, false);
    return images;
}

}  // namespace

MenuScreen& ScreenBuilders::BuildMenuScreen(engine::Transform& canvas) {
    RectTransform& root = Fill(canvas, "MenuScreen");
    MenuScreen& menu = root.gameObject().addComponent<MenuScreen>();
    menu._group = &root.gameObject().addComponent<engine::CanvasGroup>();

    // Title and level, high enough to leave the ball and the tube ahead of it in view.
    RectTransform& titleRect = TopCentre(root, "Title", 0.f, 250.f, {960.f, 170.f});
    AddLabel(titleRect, "WENDRIX", 150.f);
    RectTransform& levelRect = TopCentre(root, "Level", 0.f, 450.f, {520.f, 124.f});
    AddImage(levelRect, Sprite::roundedRect(62.f), glm::vec4(Shade.r, Shade.g, Shade.b, 0.28f));
    menu._levelText = &AddLabel(levelRect, "Level 1", 80.f);

    RectTransform& banner = TopCentre(root, "BonusLevelBanner", 0.f, 440.f, {720.f, 140.f});
    AddImage(banner, Sprite::roundedRect(46.f), GoldEdge);
    RectTransform& ribbon = Fill(banner, "Ribbon");
    ribbon.setOffsetMin({0.f, 12.f});
    AddImage(ribbon, Sprite::roundedRect(46.f), Gold);
    AddIcon(ribbon, IconId::Star, {-290.f, 0.f}, 76.f, White);
    AddIcon(ribbon, IconId::Star, {290.f, 0.f}, 76.f, White);
    RectTransform& bannerText = Fill(ribbon, "Text", 10.f);
    bannerText.setOffsetMin({120.f, 10.f});
    bannerText.setOffsetMax({-120.f, -10.f});
    AddLabel(bannerText, "Bonus Level", 72.f);
    menu._bonusLevelBanner = &banner.gameObject();

    // Settings, top right.
    RectTransform& gearRect = TopCentre(root, "SettingsButton", 540.f - Margin - 64.f, Margin + 16.f, {128.f, 128.f});
    ButtonParts gear = AddButton(gearRect, White, CardEdge);
    AddIcon(*gear.face, IconId::Gear, {0.f, 0.f}, 92.f, engine::rgb(0x5A6B86));
    gear.button->onClick.add([&menu] { menu.OnSettingsOpenPressed(); });

    // Play, in the thumb's reach.
    RectTransform& playRect = BottomCentre(root, "PlayButton", 0.f, 280.f, {660.f, 200.f});
    ButtonParts play = AddTextButton(playRect, "PLAY", 96.f, Green, GreenEdge, true, IconId::Play);
    play.button->onClick.add([&menu] { menu.OnPlayPressed(); });
    menu._playButtonFace = play.face;

    RectTransform& bottomRow = BottomCentre(root, "BottomButtons", 0.f, 84.f, {900.f, 150.f});
    RectTransform& shopRect = Centre(bottomRow, "ShopButton", {0.f, 0.f}, {360.f, 150.f});
    ButtonParts shop = AddTextButton(shopRect, "Shop", 60.f, White, CardEdge, true, IconId::ShoppingCart, Ink);
    shop.face->find("Icon")->gameObject().getComponent<engine::Image>()->color = engine::rgb(0xFF8A3D);
    shop.button->onClick.add([&menu] { menu.OnShopPressed(); });
    // A gold "!" on the shop button's top right corner, on the face so it moves with a press; hidden until
    // the shop's manager finds the next ball affordable. It takes no taps: they go to the button.
    RectTransform& badge = Centre(*shop.face, "ShopBadge", {180.f - 26.f, 68.f - 18.f}, {76.f, 76.f});
    AddImage(badge, Sprite::circle(), GoldEdge);
    RectTransform& badgeFace = Fill(badge, "Face", 5.f);
    AddImage(badgeFace, Sprite::circle(), Gold);
    AddLabel(badgeFace, "!", 54.f, White, engine::TextAnchor::MiddleCenter, true, false);
    badge.gameObject().setActive(false);
    menu._shopBadge = &badge.gameObject();
    menu._bottomButtonsMenu = &bottomRow.gameObject();

    // Each opening slides the parts in as the menu fades up: the top from above, the buttons from below.
    menu.AddEntrancePart(titleRect, {0.f, 70.f}, 0.f);
    menu.AddEntrancePart(levelRect, {0.f, 50.f}, 0.05f);
    menu.AddEntrancePart(banner, {0.f, 50.f}, 0.05f);
    menu.AddEntrancePart(gearRect, {0.f, 60.f}, 0.08f);
    menu.AddEntrancePart(playRect, {0.f, -110.f}, 0.06f, true);
    menu.AddEntrancePart(bottomRow, {0.f, -90.f}, 0.12f, true);

    // The settings panel: a card over the dimmed world, both faded in and out together.
    RectTransform& settings = Fill(root, "SettingsPanel");
    AddImage(FullScreen(settings, "Dim"), nullptr, Dim, true);
    menu._settingsGroup = &settings.gameObject().addComponent<engine::CanvasGroup>();
    RectTransform& card = AddCard(settings, "Card", {0.f, 40.f}, {860.f, 900.f});
    menu._settingsCard = &card;
    AddLabel(TopCentre(card, "Title", 0.f, 60.f, {600.f, 100.f}), "Settings", 76.f, Ink,
             engine::TextAnchor::MiddleCenter, true, false);
    RectTransform& closeRect = TopCentre(card, "CloseButton", 430.f - 84.f, 44.f, {120.f, 120.f});
    ButtonParts close = AddButton(closeRect, Red, RedEdge);
    AddIcon(*close.face, IconId::Close, {0.f, 0.f}, 64.f, White);
    close.button->onClick.add([&menu] { menu.OnSettingsClosePressed(); });
    closeRect.gameObject().addComponent<engine::BackButton>();

    const SwitchImages sound =
        SettingsSwitch(card, "SoundButton", -150.f, "Sound", menu, &MenuScreen::OnSettingsSoundPressed);
    menu._soundButtonImage = sound.picture;
    menu._soundButtonFace = sound.face;
    menu._soundButtonEdge = sound.edge;
    menu._soundOnSprite = Sprite::iconSprite(IconId::SoundOn);
    menu._soundOffSprite = Sprite::iconSprite(IconId::SoundOff);
    const SwitchImages vibration =
        SettingsSwitch(card, "VibrationButton", 150.f, "Vibration", menu, &MenuScreen::OnSettingsVibrationsPressed);
    menu._vibrationButtonImage = vibration.picture;
    menu._vibrationButtonFace = vibration.face;
    menu._vibrationButtonEdge = vibration.edge;
    menu._vibrationOnSprite = Sprite::iconSprite(IconId::VibrationOn);
    menu._vibrationOffSprite = Sprite::iconSprite(IconId::VibrationOff);
    // On: the accent purple with a white picture; off: a flat grey with a grey picture, as a disabled control.
    menu._switchOnLook = {Purple, PurpleEdge, White};
    menu._switchOffLook = {engine::rgb(0xE6E8EE), engine::rgb(0xC4C9D3), engine::rgb(0x9CA3B2)};

    RectTransform& privacyRect = TopCentre(card, "PrivacyButton", 0.f, 560.f, {640.f, 140.f});
    AddTextButton(privacyRect, "Privacy", 56.f, Field, CardEdge, false, IconId::Play, Ink).button->onClick.add([&menu] {
        menu.OnSettingsPrivacyPressed();
    });
    RectTransform& restoreRect = TopCentre(card, "RestorePurchaseButton", 0.f, 720.f, {640.f, 130.f});
    AddTextButton(restoreRect, "Restore purchases", 52.f, Field, CardEdge, false, IconId::Play, Ink)
        .button->onClick.add([&menu] { menu.OnSettingsRestorePurchasePressed(); });
    menu._restorePurchaseButton = &restoreRect.gameObject();
    menu._settingsScreen = &settings.gameObject();
    settings.gameObject().setActive(false);
    return menu;
}
