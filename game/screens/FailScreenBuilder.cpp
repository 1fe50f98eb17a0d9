/*
 * Builds the fail screen's object tree under the canvas and hands its parts to one FailScreen
 * component. Two sibling panels lie over a full-screen dim: the video offer and the plain lose
 * panel. The builder stores their objects in the screen's fields, through which the screen later
 * switches, animates and fills them. Taps go the other way: the button handlers call the screen's
 * press methods, and both panels leave through OnBackToMenuPressed.
 */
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

FailScreen& ScreenBuilders::BuildFailScreen(engine::Transform& canvas) {
    RectTransform& root = Fill(canvas, "FailScreen");
    FailScreen& screen = root.gameObject().addComponent<FailScreen>();
    screen._group = &root.gameObject().addComponent<engine::CanvasGroup>();
    AddImage(FullScreen(root, "Dim"), nullptr, Dim, true);

    // The offer: continue for a video under the countdown ring, or skip the level for one.
    RectTransform& offer = Fill(root, "ReviveSkip");
    RectTransform& card = AddCard(offer, "Card", {0.f, 70.f}, {880.f, 1160.f});
    screen._reviveSkipCard = &card;
    AddLabel(TopCentre(card, "Title", 0.f, 70.f, {760.f, 110.f}), "Continue?", 84.f, Ink,
             engine::TextAnchor::MiddleCenter, true, false);

    // Offsets count down from the card's top edge: the ring spans 220 to 550, Revive 640 to 830
    // and Skip level 880 to 1050, inside a card 1160 high. Resizing one part means moving those
    // below it.
    RectTransform& countdown = TopCentre(card, "Countdown", 0.f, 220.f, {330.f, 330.f});
    AddImage(countdown, Sprite::circle(), Field);
    AddImage(Fill(countdown, "Track"), Sprite::ring(30.f), engine::rgb(0xDDE3EE));
    engine::Image& ring = AddImage(Fill(countdown, "Fill"), Sprite::ring(30.f), Gold);
    ring.type = engine::ImageType::Filled;
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.fillOrigin = engine::FillOrigin::Top;
    // Starts empty because the countdown fills the ring from 0 to 1; the grey track behind it uses
    // the same sprite and shows the part still to come.
    ring.setFillAmount(0.f);
    screen._reviveTimingFillImage = &ring;
    // The literal matches the default ReviveAvailabilitySeconds of 3 but is not read from it.
    screen._reviveTimingText =
        &AddLabel(Fill(countdown, "Number", 60.f), "3", 170.f, Ink, engine::TextAnchor::MiddleCenter, true, false);

    AddRewardedButton(TopCentre(card, "ReviveButton", 0.f, 640.f, {700.f, 190.f}), "Revive", 80.f)
        .button->onClick.add([&screen] { screen.OnRevivePressed(); });
    AddRewardedButton(TopCentre(card, "SkipLevelButton", 0.f, 880.f, {700.f, 170.f}), "Skip level", 66.f)
        .button->onClick.add([&screen] { screen.OnSkipLevelPressed(); });

    // A child of the offer, not of the card, so it can be shown on its own later and does not
    // scale with the card's pop.
    RectTransform& noThanks = BottomCentre(offer, "NoThanksButton", 0.f, 150.f, {560.f, 130.f});
    AddPlainTextButton(noThanks, "No thanks", 52.f).onClick.add([&screen] { screen.OnBackToMenuPressed(); });
    noThanks.gameObject().addComponent<engine::BackButton>();
    screen._reviveSkipNoThankButton = &noThanks.gameObject();
    screen._reviveSkipParent = &offer.gameObject();

    // The plain lose panel.
    RectTransform& lose = Fill(root, "Lose");
    RectTransform& loseCard = AddCard(lose, "Card", {0.f, 0.f}, {880.f, 780.f});
    screen._loseCard = &loseCard;
    // The negative offset lifts the badge 90 units above the card's top edge, leaving 110 of its
    // 200 on the card, clear of the title at 160.
    RectTransform& badge = TopCentre(loseCard, "Badge", 0.f, -90.f, {200.f, 200.f});
    AddImage(badge, Sprite::circle(), White);
    AddImage(Fill(badge, "Disc", 16.f), Sprite::circle(), Red);
    AddIcon(badge, IconId::Close, {0.f, 0.f}, 92.f, White);
    AddLabel(TopCentre(loseCard, "Title", 0.f, 160.f, {760.f, 110.f}), "Level failed", 84.f, Ink,
             engine::TextAnchor::MiddleCenter, true, false);
    AddLabel(TopCentre(loseCard, "Subtitle", 0.f, 290.f, {760.f, 80.f}), "So close! Give it another go.", 46.f, InkSoft,
             engine::TextAnchor::MiddleCenter, false, false);
    RectTransform& retry = TopCentre(loseCard, "BackToMenuButton", 0.f, 470.f, {680.f, 190.f});
    AddTextButton(retry, "Try again", 80.f, Green, GreenEdge, true, IconId::Arrow).button->onClick.add([&screen] {
        screen.OnBackToMenuPressed();
    });
    // Back leaves a lost level as the offer's "No thanks" does: to the menu.
    retry.gameObject().addComponent<engine::BackButton>();
    screen._loseParent = &lose.gameObject();
    // The tree is left with the offer active and the lose panel inactive.
    lose.gameObject().setActive(false);
    return screen;
}
