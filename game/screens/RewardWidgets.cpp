/*
 * Builds the reward widgets as object trees: small helpers make rectangles, images and labels, and
 * two larger builders assemble them into the multiplier bar and the reward animator. Both larger
 * builders open a ConstructionScope first, add their component partway through, and fill its
 * fields with pointers to the pieces before returning it. They also hand over factory lambdas,
 * which create cells, coins and texts under the parent given at call time. Nothing is kept here
 * between calls, so each call builds a new set of objects.
 */
#include "game/screens/RewardWidgets.h"

#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "game/screens/GamifiedRvMultiplier.h"
#include "game/screens/OldGenericRewardAnimator.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/ScreenStyle.h"

using namespace engine;

namespace RewardWidgets {

// Using one point as both anchors makes the size delta the real size, and using it as the pivot
// too makes `position` the offset between matching points of the two rectangles. With anchor (0.5,
// 1) and position (0, -40), the top edge sits 40 below the parent's top edge, centred.
RectTransform& Place(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform& r = RectTransform::create(name, &parent);
    r.setAnchors(anchor, anchor);
    r.setPivot(anchor);
    r.setSizeDelta(size);
    r.setAnchoredPosition(position);
    return r;
}

// A radius of 0 still gets a rounded sprite; only a negative one leaves the sprite null. Callers
// that want a circle or an icon pass -1 and set the sprite on the returned image. Raycasts are
// turned off so that decoration does not catch taps meant for what lies beneath.
Image& Fill(RectTransform& rect, glm::vec4 color, float cornerRadius) {
    Image& image = rect.gameObject().addComponent<Image>();
    image.sprite = cornerRadius >= 0.f ? Sprite::roundedRect(cornerRadius) : nullptr;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Label& Text(Transform& parent, const std::string& text, float size, glm::vec4 color, TextAnchor alignment, bool heavy) {
    // The label gets a child object of its own, so `parent` can already carry an image, as the
    // bar's cells do. To inset the text, pass an inset rectangle as `parent`.
    RectTransform& r = RectTransform::create("text", &parent);
    r.stretchToParent();
    Label& label = r.gameObject().addComponent<Label>();
    label.font = heavy ? ScreenStyle::HeavyFont() : ScreenStyle::BoldFont();
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
    label.raycastTarget = false;
    label.setText(text);
    return label;
}

Button& DepthButton(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec4 face, glm::vec4 edge) {
    RectTransform& r = Place(parent, name, anchor, position, size);
    Image& edgeImage = Fill(r, edge, size.y / 3.f);
    // Fill switched raycasts off; the edge covers the button's whole rectangle, so it is the image
    // that catches the taps. The face above it stays transparent to them.
    edgeImage.raycastTarget = true;
    // Has to stay the first child, because BuildMultiplierBar fetches the face with child(0).
    RectTransform& faceRect = RectTransform::create("face", &r);
    faceRect.stretchToParent();
    // Raises only the face's bottom side, leaving a 12 unit strip of the edge colour visible: a
    // button 170 high gets a face 158 high.
    faceRect.setOffsetMin({0.f, 12.f});
    Fill(faceRect, face, size.y / 3.f);
    return r.gameObject().addComponent<Button>();
}

std::vector<BarItemInfo> DefaultMultiplierCells() {
    return {
        {2, rgb(0x49B8F0), rgb(0x1D5FA8, 0.6f)},
        {3, rgb(0x3DDC84), rgb(0x1E7A46, 0.6f)},
        {5, ScreenStyle::Gold, rgb(0xB86E00, 0.7f)},
    };
}

GamifiedRvMultiplier& BuildMultiplierBar(Transform& parent, glm::vec2 position, std::vector<BarItemInfo> cells) {
    // Held back until everything is wired: the bar builds its cells when it wakes.
    ConstructionScope scope;
    constexpr float kWidth = 900.f, kBarHeight = 120.f;
    RectTransform& root = Place(parent, "MultiplierBar", {0.5f, 1.f}, position, {kWidth, 420.f});

    // The track: a dark rounded frame; the cells sit inside it side by side.
    RectTransform& frame = Place(root, "track", {0.5f, 1.f}, {0.f, -40.f}, {kWidth, kBarHeight + 24.f});
    // The frame is 120 + 24 = 144 high, and a radius of half that, 72, gives it fully round ends.
    // The cells' row is 24 smaller both ways, which leaves a 12 unit rim all round.
    Fill(frame, glm::vec4(0.05f, 0.1f, 0.25f, 0.45f), (kBarHeight + 24.f) / 2.f);
    RectTransform& container = Place(frame, "cells", {0.5f, 0.5f}, {0.f, 0.f}, {kWidth - 24.f, kBarHeight});
    HorizontalLayoutGroup& row = container.gameObject().addComponent<HorizontalLayoutGroup>();
    row.spacing = 6.f;
    // The group sizes the cells, which is why the cell factory sets no size. Three equal cells
    // share 876 - 2 * 6 = 864 units, so each is 288 wide.
    row.childControlWidth = row.childControlHeight = true;
    row.childForceExpandWidth = row.childForceExpandHeight = true;

    // The needle rides on a track of the same width, drawn over the cells.
    RectTransform& needleTrack = Place(frame, "cursorTrack", {0.5f, 0.5f}, {0.f, 0.f}, {kWidth - 24.f, kBarHeight});
    // Kept out of the cells' container, whose layout group would otherwise arrange the needle as
    // one more cell. At 184 high and 4 above centre, it reaches 36 over the cells' top and 28
    // under their bottom.
    RectTransform& cursor = Place(needleTrack, "cursor", {0.5f, 0.5f}, {0.f, 4.f}, {34.f, kBarHeight + 64.f});
    cursor.setPivot({0.5f, 0.5f});
    Image& needleShadow = Fill(cursor, glm::vec4(0.05f, 0.1f, 0.3f, 0.35f), 17.f);
    (void)needleShadow;
    // The cursor's own image serves as a soft rim: the needle is inset by 5, so 34 wide becomes
    // 24, and the radii 17 and 12 are half of each width, keeping both ends round.
    RectTransform& needle = RectTransform::create("needle", &cursor);
    needle.stretchToParent(5.f);
    Image& needleFace = Fill(needle, ScreenStyle::White, 12.f);
    needleFace.borderColor = ScreenStyle::Ink;
    needleFace.borderWidth = 4.f;
    // Hung from the cursor's top and raised by 16, so 42 of its 58 units overlap the needle. As a
    // child of the cursor it moves along with it.
    RectTransform& knob = Place(cursor, "knob", {0.5f, 1.f}, {0.f, 16.f}, {58.f, 58.f});
    Image& knobImage = Fill(knob, ScreenStyle::White, -1.f);
    knobImage.sprite = Sprite::circle();
    knobImage.borderColor = ScreenStyle::Ink;
    knobImage.borderWidth = 5.f;

    GamifiedRvMultiplier& bar = root.gameObject().addComponent<GamifiedRvMultiplier>();
    bar.m_BarItemInfo = std::move(cells);
    bar.m_BarItemContainer = &container;
    bar.m_Cursor = &cursor;
    // Captures nothing, so it can run long after this function has returned. The white fill and
    // "x1" are only what a new cell starts with.
    bar.m_BarItemTemplate = {"MultiplierBarItem", [](Transform* into) -> MultiplierBarItem& {
                                 RectTransform& cell = RectTransform::create("cell", into);
                                 Image& image = Fill(cell, ScreenStyle::White, 26.f);
                                 Label& label = Text(cell, "x1", 64.f, ScreenStyle::White);
                                 label.shadow = true;
                                 label.shadowOffset = {0.f, -5.f};
                                 label.shadowSoftness = 2.f;
                                 MultiplierBarItem& item = cell.gameObject().addComponent<MultiplierBarItem>();
                                 item.m_Image = &image;
                                 item.m_Text = &label;
                                 // The shadow is an effect of the label rather than a separate
                                 // object, so both pointers lead to the same label and a change
                                 // through either one shows on it.
                                 item.m_Shadow = &label;
                                 return item;
                             }};

    // The offer: purple with a video-camera icon and the bonus in large type. The bonus is score (the win
    // screen's total multiplied), so it wears the score's star, not a coin: coins do not change.
    Button& button = DepthButton(root, "MultiplierButton", {0.5f, 1.f}, {0.f, -232.f}, {600.f, 170.f},
                                 ScreenStyle::Purple, ScreenStyle::PurpleEdge);
    // Content goes on the raised face instead of the button's own rectangle, so it is centred on
    // the face and not on the strip below.
    Transform& face = *button.transform().child(0);
    RectTransform& camera = Place(face, "icon", {0.f, 0.5f}, {70.f, 0.f}, {108.f, 108.f});
    Image& cameraImage = Fill(camera, ScreenStyle::White, -1.f);
    cameraImage.sprite = Sprite::iconSprite(IconId::VideoCamera);
    RectTransform& star = Place(face, "score", {1.f, 0.5f}, {-64.f, 0.f}, {92.f, 92.f});
    Fill(star, ScreenStyle::Gold, -1.f).sprite = Sprite::iconSprite(IconId::Star);
    RectTransform& textRect = RectTransform::create("bonus", &face);
    textRect.stretchToParent();
    // Keeps the number clear of both icons: the camera ends 178 from the left and the star begins
    // 156 from the right, so insets of 190 and 170 leave 240 of the 600 units.
    textRect.setOffsetMin({190.f, 0.f});
    textRect.setOffsetMax({-170.f, 0.f});
    Label& bonus = Text(textRect, "0", 92.f, ScreenStyle::White);
    // A long bonus gets smaller type instead of running into the icons.
    bonus.shrinkToFit = true;
    bonus.shadow = true;
    bonus.shadowColor = glm::vec4(0.2f, 0.05f, 0.45f, 0.45f);
    bonus.shadowOffset = {0.f, -6.f};
    // The link may be empty, and calling an empty std::function throws, hence the test. The camera
    // is passed as the picture to swap.
    if (ScreenLinks::DecorateRewardedButton) ScreenLinks::DecorateRewardedButton(button, cameraImage);
    bar.m_RvButton = &button;
    bar.m_RvText = &bonus;
    // The handler holds an ObjectRef instead of a plain reference and checks it on each click, so
    // a click does nothing once the reference yields null.
    ObjectRef<GamifiedRvMultiplier> ref(bar);
    button.onClick.add([ref] {
        if (GamifiedRvMultiplier* b = ref.get()) b->OnRvButtonPressed();
    });
    return bar;
}

// Created without a parent, so the animator has its own root and canvas, and `sortOrder` ranks it
// against the other canvases. The scope spans the whole function because the references are
// assigned after the component is added.
OldGenericRewardAnimator& BuildRewardAnimator(int sortOrder) {
    ConstructionScope scope;
    RectTransform& root = RectTransform::create("RewardAnimator");
    Canvas& canvas = root.gameObject().addComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    RectTransform& parking = RectTransform::create("idle", &root);
    parking.stretchToParent();
    OldGenericRewardAnimator& animator = root.gameObject().addComponent<OldGenericRewardAnimator>();
    animator.references.DefaultLayer = &parking;
    animator.references.BaseItem = {"CoinIcon", [](Transform* into) -> ImageAnimationItem& {
                                        // A solid gold disc under the coin icon, so a small coin in
                                        // flight reads as a coin and not as a ring.
                                        RectTransform& r = RectTransform::create("coin", into);
                                        r.setSizeDelta({100.f, 100.f});
                                        Image& disc = r.gameObject().addComponent<Image>();
                                        disc.sprite = Sprite::circle();
                                        disc.color = ScreenStyle::GoldEdge;
                                        disc.raycastTarget = false;
                                        RectTransform& face = RectTransform::create("face", &r);
                                        // The 4 unit inset leaves a thin rim of the disc around
                                        // the icon, which ends up 92 across.
                                        face.stretchToParent(4.f);
                                        Image& image = face.gameObject().addComponent<Image>();
                                        image.sprite = Sprite::iconSprite(IconId::Coin);
                                        image.color = rgb(0xFFE08A);
                                        image.raycastTarget = false;
                                        ImageAnimationItem& item = r.gameObject().addComponent<ImageAnimationItem>();
                                        // `Img` is the icon alone while `Tr` is the outer
                                        // rectangle: moving `Tr` carries disc and icon together,
                                        // but recolouring `Img` leaves the disc as it is.
                                        item.Img = &image;
                                        item.Tr = &r;
                                        // Handed over inactive, so a new coin stays unseen until
                                        // it is activated.
                                        r.gameObject().setActive(false);
                                        return item;
                                    }};
    animator.references.BaseText = {"PlusText", [](Transform* into) -> TextAnimatedItem& {
                                        RectTransform& r = RectTransform::create("plus", into);
                                        r.setSizeDelta({420.f, 110.f});
                                        RectTransform& inner = RectTransform::create("label", &r);
                                        inner.stretchToParent();
                                        // No text is set here; it has to come through the item's
                                        // `Text`. The label sits on a child, while `Tr` moves the
                                        // 420 x 110 rectangle around it.
                                        Label& label = inner.gameObject().addComponent<Label>();
                                        label.font = ScreenStyle::HeavyFont();
                                        label.fontSize = 84.f;
                                        label.color = ScreenStyle::Gold;
                                        label.outline = true;
                                        label.outlineColor = rgb(0x8A4B00);
                                        label.outlineWidth = 6.f;
                                        label.shadow = true;
                                        label.raycastTarget = false;
                                        TextAnimatedItem& item = r.gameObject().addComponent<TextAnimatedItem>();
                                        item.Text = &label;
                                        item.Tr = &r;
                                        r.gameObject().setActive(false);
                                        return item;
                                    }};
    return animator;
}

}  // namespace RewardWidgets
