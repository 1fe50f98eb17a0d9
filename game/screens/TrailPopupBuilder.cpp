#include "engine/core/GameObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/ScreenStyle.h"
#include "game/screens/SparkleBurst.h"
#include "game/shop/ui/ShopIcons.h"

#include <cmath>

using engine::IconId;
using engine::RectTransform;
using engine::Sprite;
using namespace ScreenStyle;

namespace {

// The prize: the trail's icon in black with its filled copy over it, on a disc, with the burst behind.
void BuildPrize(RectTransform& card, PopupTrailProgression& popup) {
    RectTransform& stage = TopCentre(card, "Prize", 0.f, 140.f, {480.f, 480.f});

    // Behind the disc: a soft gold halo, and sparkles that fly out from under it to around its rim.
    RectTransform& burstRect = Fill(stage, "Burst");
    SparkleBurst& burst = burstRect.gameObject().addComponent<SparkleBurst>();
    RectTransform& halo = Fill(burstRect, "Glow");
    // Stacked faint discs: brighter towards the middle, fading out at the rim.
    for (const float inset : {0.f, 34.f, 64.f})
        AddImage(Fill(halo, "Disc", inset), Sprite::circle(), glm::vec4(Gold.r, Gold.g, Gold.b, 0.2f));
    burst.glow = &halo;
    constexpr int Sparkles = 10;
    for (int i = 0; i < Sparkles; ++i) {
        const float angle = 0.3f + static_cast<float>(i) * 6.2831853f / Sparkles;
        const float radius = i % 2 == 0 ? 226.f : 192.f;
        const float size = i % 2 == 0 ? 62.f : 42.f;
        RectTransform& sparkle =
            Centre(burstRect, "Sparkle", {radius * std::cos(angle), radius * std::sin(angle)}, {size, size});
        AddImage(sparkle, Sprite::iconSprite(IconId::Star), i % 3 == 0 ? White : Gold);
        burst.sparkles.push_back(&sparkle);
    }
    popup._particuleEffect = &burstRect.gameObject();
    burstRect.gameObject().setActive(false);

    // A light disc, as the shop's tiles are: the black silhouette and the trails' bright colours both read on it.
    engine::Image& disc = AddImage(Fill(stage, "Disc", 60.f), Sprite::circle(), engine::rgb(0xF1EEFC));
    disc.borderColor = engine::rgb(0xD8CFFA);
    disc.borderWidth = 10.f;
    engine::Image& shadow = AddImage(Fill(stage, "Shadow", 100.f), nullptr, glm::vec4(0.f, 0.f, 0.f, 1.f));
    shadow.preserveAspect = true;
    popup._shadowImage = &shadow;
    engine::Image& icon = AddImage(Fill(stage, "Icon", 100.f), nullptr, White);
    icon.preserveAspect = true;
    // The trail grows up from the bottom, step by step.
    icon.type = engine::ImageType::Filled;
    icon.fillMethod = engine::FillMethod::Vertical;
    icon.fillOrigin = engine::FillOrigin::Bottom;
    icon.setFillAmount(0.f);
    popup._image = &icon;
    popup.iconLookup = Pelkin::Shop::UI::ShopIcons::Find;
}

}  // namespace

PopupTrailProgression& ScreenBuilders::BuildTrailPopup(engine::Transform& canvas) {
    RectTransform& root = Fill(canvas, "TrailPopup");
    PopupTrailProgression& popup = root.gameObject().addComponent<PopupTrailProgression>();
    popup._group = &root.gameObject().addComponent<engine::CanvasGroup>();
    // The dimmed run behind it takes no taps while the popup is up.
    AddImage(FullScreen(root, "Dim"), nullptr, Dim, true);

    RectTransform& card = AddCard(root, "Card", {0.f, -50.f}, {800.f, 860.f});
    popup._card = &card;
    // Low enough to leave the run's level and score in view, and covering its multiplier label.
    popup._titleLabel = &AddLabel(TopCentre(card, "Title", 0.f, 40.f, {700.f, 110.f}), "NEW TRAIL", 84.f, Ink,
                                  engine::TextAnchor::MiddleCenter, true, false);
    BuildPrize(card, popup);
    popup._percentLabel = &AddLabel(TopCentre(card, "Percent", 0.f, 620.f, {600.f, 170.f}), "0%", 130.f, Ink,
                                    engine::TextAnchor::MiddleCenter, true, false);

    // Get it, in the thumb's reach: purple with the video camera, offered to the loading look when one is linked.
    RectTransform& getIt = BottomCentre(root, "GetItButton", 0.f, 255.f, {680.f, 170.f});
    popup._getItBtn = AddRewardedButton(getIt, "Get it", 76.f).button;

    RectTransform& loseIt = BottomCentre(root, "LoseItButton", 0.f, 105.f, {560.f, 130.f});
    popup._loseItBtn = &AddPlainTextButton(loseIt, "No thanks", 52.f);
    loseIt.gameObject().addComponent<engine::BackButton>();

    getIt.gameObject().setActive(false);
    loseIt.gameObject().setActive(false);
    root.gameObject().setActive(false);
    return popup;
}
