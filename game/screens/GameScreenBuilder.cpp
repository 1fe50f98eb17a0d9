/*
 * Assembles the in-run display and gives GameScreen references to the labels, bar and icon it
 * updates. Texts and fill amounts set here are placeholders until GameScreen::Show writes the real
 * values. The multiplier badge doubles as the starting point of the flying coins and the coin icon
 * as their target, so both positions matter beyond looks.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/ScreenStyle.h"

using engine::IconId;
using engine::RectTransform;
using engine::Sprite;
using namespace ScreenStyle;

GameScreen& ScreenBuilders::BuildGameScreen(engine::Transform& canvas) {
    RectTransform& root = Fill(canvas, "GameScreen");
    GameScreen& screen = root.gameObject().addComponent<GameScreen>();

    // Coins, top right: a pill with the coin the flying coins land on.
    RectTransform& coins = TopCentre(root, "Coins", 540.f - Margin - 170.f, Margin + 16.f, {340.f, 112.f});
    // The pill's centre lies half its 340 width plus Margin in from 540, which puts its right edge
    // exactly Margin short of 540. Radius 56 is half the height of 112, giving round ends.
    AddImage(coins, Sprite::roundedRect(56.f), Shade);
    // Centred 114 left of the middle and 96 wide, the icon ends 8 short of the pill's left edge,
    // the same gap as above and below it.
    RectTransform& coinIcon = Centre(coins, "CoinIcon", {-114.f, 0.f}, {96.f, 96.f});
    screen._currencyImage = &AddImage(coinIcon, Sprite::iconSprite(IconId::Coin), Gold);
    RectTransform& amount = Fill(coins, "Amount");
    // Text starts 124 from the pill's left edge, 20 past the icon, and stops 28 before the right
    // end.
    amount.setOffsetMin({124.f, 0.f});
    amount.setOffsetMax({-28.f, 0.f});
    screen._currencyText = &AddLabel(amount, "0", 60.f, White, engine::TextAnchor::MiddleLeft);
    // The same icon as the counter's, so the coins in flight match the one they land on.
    screen.CoinIconSprite = Sprite::iconSprite(IconId::Coin);

    // Level and its progress, then the level's score below them.
    screen._levelText = &AddLabel(TopCentre(root, "Level", 0.f, 200.f, {800.f, 96.f}), "Level 1", 72.f);
    RectTransform& track = TopCentre(root, "Progress", 0.f, 312.f, {720.f, 46.f});
    AddImage(track, Sprite::roundedRect(23.f), Shade);
    // An inset of 7 on each side turns the track's height of 46 into 32, hence the bar's radius of
    // 16 against the track's 23.
    RectTransform& fillRect = Fill(track, "Fill", 7.f);
    engine::Image& bar = AddImage(fillRect, Sprite::roundedRect(16.f), Gold);
    // Filled and growing from the left, so UpdateScore only has to set a fraction from 0 to 1.
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = engine::FillOrigin::Left;
    bar.setFillAmount(0.f);
    screen._progressionImage = &bar;

    engine::Label& score = AddLabel(TopCentre(root, "Score", 0.f, 390.f, {800.f, 160.f}), "0", 130.f);
    score.outline = true;
    score.outlineColor = engine::rgb(0x1D5FA8);
    score.outlineWidth = 7.f;
    screen._scoreText = &score;

    // The final gate's multiplier, big in the middle while its coins fly to the counter.
    RectTransform& multiplier = Centre(root, "CoinMultiplier", {0.f, 260.f}, {380.f, 190.f});
    AddImage(multiplier, Sprite::roundedRect(70.f), PurpleEdge);
    RectTransform& multiplierFace = Fill(multiplier, "Face");
    // Raising the bottom edge by 14 lets the darker shape behind show as a lip under the face.
    multiplierFace.setOffsetMin({0.f, 14.f});
    AddImage(multiplierFace, Sprite::roundedRect(70.f), Purple);
    engine::Label& multiplierText = AddLabel(Fill(multiplierFace, "Text", 8.f), "x2", 130.f, Gold);
    multiplierText.outline = true;
    multiplierText.outlineColor = engine::rgb(0x4A1FB8);
    multiplierText.outlineWidth = 6.f;
    screen._coinMultiplierText = &multiplierText;
    screen._coinMultiplierContainer = &multiplier.gameObject();
    // Stays hidden until AddAndShowFinalScoreMultiplier receives a multiplier above 1.
    multiplier.gameObject().setActive(false);
    return screen;
}
