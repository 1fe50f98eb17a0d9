#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/ScreenLinks.h"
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
    RectTransform& stage = TopCentre(card, "Prize", 0.f, 50.f, {560.f, 560.f});

    // Behind the disc: a gold glow, and sparkles that fly out from under it to around its rim.
    RectTransform& burstRect = Fill(stage, "Burst");
    SparkleBurst& burst = burstRect.gameObject().addComponent<SparkleBurst>();
    burst.glow = &AddImage(Fill(burstRect, "Glow", -40.f), Sprite::circle(), glm::vec4(Gold.r, Gold.g, Gold.b, 0.42f));
    constexpr int Sparkles = 8;
    for (int i = 0; i < Sparkles; ++i) {
        const float angle = 0.35f + static_cast<float>(i) * 6.2831853f / Sparkles;
        const float radius = i % 2 == 0 ? 300.f : 250.f;
        const float size = i % 2 == 0 ? 64.f : 44.f;
        RectTransform& sparkle =
            Centre(burstRect, "Sparkle", {radius * std::cos(angle), radius * std::sin(angle)}, {size, size});
        AddImage(sparkle, Sprite::iconSprite(IconId::Star), i % 3 == 0 ? White : Gold);
        burst.sparkles.push_back(&sparkle);
    }
    popup._particuleEffect = &burstRect.gameObject();
    burstRect.gameObject().setActive(false);

    AddImage(Fill(stage, "Disc", 60.f), Sprite::circle(), engine::rgb(0x4B3B8F));
    engine::Image& shadow = AddImage(Fill(stage, "Shadow", 120.f), nullptr, glm::vec4(0.f, 0.f, 0.f, 1.f));
    shadow.preserveAspect = true;
    popup._shadowImage = &shadow;
    engine::Image& icon = AddImage(Fill(stage, "Icon", 120.f), nullptr, White);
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
    AddImage(Fill(root, "Dim"), nullptr, Dim, true);

    RectTransform& card = AddCard(root, "Card", {0.f, 110.f}, {820.f, 860.f});
    popup._card = &card;
    // Over the card, so a step without a title leaves no gap in it.
    popup._titleLabel = &AddLabel(TopCentre(card, "Title", 0.f, -190.f, {900.f, 150.f}), "NEW TRAIL", 110.f);
    BuildPrize(card, popup);
    popup._percentLabel = &AddLabel(TopCentre(card, "Percent", 0.f, 640.f, {600.f, 170.f}), "0%", 140.f, Ink,
                                    engine::TextAnchor::MiddleCenter, true, false);

    // Get it, in the thumb's reach: purple with the video camera, offered to the loading look when one is linked.
    RectTransform& getIt = BottomCentre(root, "GetItButton", 0.f, 360.f, {700.f, 190.f});
    ButtonParts parts = AddTextButton(getIt, "Get it", 80.f, Purple, PurpleEdge, true, IconId::VideoCamera);
    if (ScreenLinks::DecorateRewardedButton) {
        engine::Image* picture = parts.face->find("Icon")->gameObject().getComponent<engine::Image>();
        ScreenLinks::DecorateRewardedButton(*parts.button, *picture);
    }
    popup._getItBtn = parts.button;

    RectTransform& loseIt = BottomCentre(root, "LoseItButton", 0.f, 190.f, {560.f, 130.f});
    popup._loseItBtn = &AddPlainTextButton(loseIt, "No thanks", 52.f);

    getIt.gameObject().setActive(false);
    loseIt.gameObject().setActive(false);
    root.gameObject().setActive(false);
    return popup;
}
