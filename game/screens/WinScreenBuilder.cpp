#include "engine/core/GameObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Sprite.h"
#include "game/screens/GamifiedRvMultiplier.h"
#include "game/screens/RewardWidgets.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/ScreenStyle.h"
#include "game/screens/leaderboard/Leaderboard.h"
#include "game/screens/leaderboard/LeaderboardBuilder.h"

using engine::IconId;
using engine::RectTransform;
using engine::Sprite;
using namespace ScreenStyle;

namespace {

// Rows of the board on screen: enough to see the neighbours pass, few enough to leave the bar and the
// buttons below it in reach on a 16:9 phone.
constexpr int BoardRows = 5;

// One column of the counts card: a caption over a big number that counts up.
engine::Label& CountColumn(engine::Transform& card, const char* name, float x, const char* caption,
                           glm::vec4 numberColor, bool coinIcon) {
    RectTransform& column = TopCentre(card, name, x, 0.f, {300.f, 210.f});
    RectTransform& captionRect = TopCentre(column, "Caption", 0.f, 34.f, {280.f, 56.f});
    AddLabel(captionRect, caption, 40.f, InkSoft, engine::TextAnchor::MiddleCenter, false, false);
    if (coinIcon) AddIcon(captionRect, IconId::Coin, {-100.f, 0.f}, 48.f, GoldEdge);
    return AddLabel(TopCentre(column, "Number", 0.f, 94.f, {290.f, 100.f}), "0", 84.f, numberColor,
                    engine::TextAnchor::MiddleCenter, true, false);
}

}  // namespace

WinScreen& ScreenBuilders::BuildWinScreen(engine::Transform& canvas) {
    RectTransform& root = Fill(canvas, "WinScreen");
    WinScreen& screen = root.gameObject().addComponent<WinScreen>();
    AddImage(FullScreen(root, "Dim"), nullptr, Dim, true);

    AddLabel(TopCentre(root, "Title", 0.f, 50.f, {960.f, 110.f}), "LEVEL COMPLETE!", 84.f);

    // The level's figures, side by side: level score, score of the coins, their total.
    RectTransform& counts = TopCentre(root, "Counts", 0.f, 176.f, {940.f, 210.f});
    RectTransform& countsCard = AddCard(counts, "Card", {0.f, 0.f}, {940.f, 210.f});
    screen._countsCard = &countsCard;
    screen._levelScoreText = &CountColumn(countsCard, "LevelScore", -310.f, "LEVEL", Ink, false);
    screen._gemToScoreText = &CountColumn(countsCard, "CoinScore", 0.f, "COINS", GoldEdge, true);
    screen._totalScoreText = &CountColumn(countsCard, "TotalScore", 310.f, "TOTAL", Purple, false);
    for (float x : {-155.f, 155.f}) AddImage(Centre(countsCard, "Divider", {x, 0.f}, {4.f, 130.f}), nullptr, Field);

    // The climb, then the multiplier bar below it.
    screen._leaderboard = &LeaderboardBuilder::Build(root, {0.f, -410.f}, {}, LeaderboardBuilder::DefaultData(),
                                                     LeaderboardBuilder::DefaultRankData(), {}, BoardRows);
    GamifiedRvMultiplier& bar = RewardWidgets::BuildMultiplierBar(root, {0.f, -1220.f});
    screen._multiplierRV = &bar;

    // The ways out share the bottom, in the thumb's reach and clear of the banner strip.
    RectTransform& noThanks = BottomCentre(root, "WinNoThanksButton", 0.f, 160.f, {560.f, 130.f});
    AddPlainTextButton(noThanks, "No thanks", 52.f).onClick.add([&screen] { screen.OnNoMultiplierRVPressed(); });
    noThanks.gameObject().addComponent<engine::BackButton>();
    screen._noThanksButton = &noThanks.gameObject();
    RectTransform& next = BottomCentre(root, "WinContinueButton", 0.f, 150.f, {680.f, 170.f});
    AddTextButton(next, "Continue", 76.f, Green, GreenEdge, true, IconId::Arrow).button->onClick.add([&screen] {
        screen.OnContinuePressed();
    });
    screen._continueButtonEnd = &next.gameObject();
    noThanks.gameObject().setActive(false);
    next.gameObject().setActive(false);
    return screen;
}
