/*
 * Builds widgets by stacking small steps: a placing helper makes a named rectangle under a parent,
 * then an Add function puts an image, label or button on it and returns what it made for further
 * adjustment. Larger widgets call the smaller ones, so a rewarded button is a text button, which
 * in turn is a two-layer button with content on its face. Nothing is kept between calls. Creation
 * order matters, because later siblings draw above earlier ones, and a rectangle needs its size
 * before a button is put on it.
 */
#include "game/screens/ScreenStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ScreenLinks.h"

#include <algorithm>

namespace ScreenStyle {

using engine::RectTransform;

// A null result for the heavy face is replaced here, so callers such as AddLabel need no check of
// their own.
engine::FontPtr HeavyFont() {
    engine::FontPtr heavy = engine::Font::load("Inter-Black");
    return heavy ? heavy : BoldFont();
}

engine::FontPtr BoldFont() { return engine::Font::load("Inter-Bold"); }

namespace {

// Both anchors take the same point, so `size` is the rectangle's real size whatever the parent
// measures. AddButton and AddTextButton depend on this when they read sizeDelta back as width and
// height.
RectTransform& Place(engine::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at,
                     glm::vec2 size) {
    RectTransform& r = RectTransform::create(name, &parent);
    r.setAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return r;
}

}  // namespace

// Y grows upwards, so the distance is negated: a `top` of 140 gives an anchored y of -140.
RectTransform& TopCentre(engine::Transform& parent, const char* name, float x, float top, glm::vec2 size) {
    return Place(parent, name, {0.5f, 1.f}, {0.5f, 1.f}, {x, -top}, size);
}

RectTransform& BottomCentre(engine::Transform& parent, const char* name, float x, float bottom, glm::vec2 size) {
    return Place(parent, name, {0.5f, 0.f}, {0.5f, 0.f}, {x, bottom}, size);
}

RectTransform& Centre(engine::Transform& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    return Place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

RectTransform& Fill(engine::Transform& parent, const char* name, float inset) {
    RectTransform& r = RectTransform::create(name, &parent);
    r.stretchToParent(inset);
    return r;
}

RectTransform& FullScreen(engine::Transform& parent, const char* name) {
    RectTransform& r = Fill(parent, name);
    r.gameObject().addComponent<engine::SafeAreaFitter>().mode = engine::SafeAreaFitter::Mode::FullScreen;
    return r;
}

engine::Image& AddImage(RectTransform& r, engine::SpritePtr sprite, glm::vec4 color, bool raycastTarget) {
    engine::Image& image = r.gameObject().addComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Image& AddIcon(engine::Transform& parent, engine::IconId icon, glm::vec2 at, float size, glm::vec4 color) {
    return AddImage(Centre(parent, "Icon", at, {size, size}), engine::Sprite::iconSprite(icon), color);
}

engine::Label& AddLabel(RectTransform& r, const std::string& text, float size, glm::vec4 color,
                        engine::TextAnchor align, bool heavy, bool shadow) {
    engine::Label& label = r.gameObject().addComponent<engine::Label>();
    label.font = heavy ? HeavyFont() : BoldFont();
    label.fontSize = size;
    label.color = color;
    label.alignment = align;
    // Labels let taps through to the image below, so a button's text does not block its own
    // button.
    label.raycastTarget = false;
    label.shrinkToFit = true;
    label.minFontSize = size * 0.5f;
    label.shadow = shadow;
    label.shadowColor = glm::vec4(0.05f, 0.1f, 0.3f, 0.38f);
    // Shadow measures follow the asked size, not the shrunk one: at 112 the shadow drops 8 and
    // softens over 7.
    label.shadowOffset = {0.f, -size / 14.f};
    label.shadowSoftness = size / 16.f;
    label.setText(text);
    return label;
}

ButtonParts AddButton(RectTransform& r, glm::vec4 face, glm::vec4 edge) {
    // Needs a rectangle of fixed size: a height of 170 gives a corner radius of about 57 and a
    // face starting about 15 above the bottom.
    const float radius = r.sizeDelta().y / 3.f;
    // The edge covers the whole rectangle and is the layer that takes taps, so the strip below the
    // face is clickable too.
    AddImage(r, engine::Sprite::roundedRect(radius), edge, true);
    RectTransform& faceRect = Fill(r, "Face");
    // The face stands on the edge: the darker strip left below it reads as the button's depth.
    faceRect.setOffsetMin({0.f, r.sizeDelta().y * 0.09f});
    AddImage(faceRect, engine::Sprite::roundedRect(radius), face);
    engine::Button& button = r.gameObject().addComponent<engine::Button>();
    // The screens play their own button sound where their handlers call for one.
    button.playsClickSound = false;
    return {&button, &faceRect};
}

ButtonParts AddTextButton(RectTransform& r, const std::string& text, float textSize, glm::vec4 face, glm::vec4 edge,
                          bool withIcon, engine::IconId icon, glm::vec4 textColor) {
    ButtonParts parts = AddButton(r, face, edge);
    RectTransform& content = Fill(*parts.face, "Text");
    const float height = r.sizeDelta().y;
    if (withIcon) {
        // The icon and the text share the face's middle, the icon on the left.
        const float width = r.sizeDelta().x;
        const float iconSize = height * 0.5f, gap = 22.f;
        // The label is made before the icon because its preferred width decides where both go.
        engine::Label& label =
            AddLabel(content, text, textSize, textColor, engine::TextAnchor::MiddleLeft, true, textColor == White);
        // For a 680 x 170 button the icon is 85 and the text may take up to 493, which keeps at
        // least 40 free on each side. A text 300 wide gives `left` 136.5, the icon's centre at
        // -161 from the middle and the text's start at 243.5.
        const float textWidth = std::min(label.preferredLayoutSize().x, width - iconSize - gap - 80.f);
        const float left = (width - (iconSize + gap + textWidth)) / 2.f;
        AddIcon(*parts.face, icon, {-width / 2.f + left + iconSize / 2.f, 0.f}, iconSize, textColor);
        content.setOffsetMin({left + iconSize + gap, 0.f});
        // The extra 4 leaves the label slightly wider than its measured text, so shrinkToFit has
        // no cause to reduce a text that fits.
        content.setOffsetMax({-left + 4.f, 0.f});
    } else {
        content.setOffsetMin({32.f, 0.f});
        content.setOffsetMax({-32.f, 0.f});
        AddLabel(content, text, textSize, textColor, engine::TextAnchor::MiddleCenter, true, textColor == White);
    }
    return parts;
}

ButtonParts AddRewardedButton(RectTransform& r, const std::string& text, float textSize) {
    ButtonParts parts = AddTextButton(r, text, textSize, Purple, PurpleEdge, true, engine::IconId::VideoCamera);
    if (ScreenLinks::DecorateRewardedButton) {
        // The lookup relies on the name AddIcon gives its rectangle and on the icon having been
        // requested above; changing either would leave nothing to dereference here.
        engine::Image* picture = parts.face->find("Icon")->gameObject().getComponent<engine::Image>();
        ScreenLinks::DecorateRewardedButton(*parts.button, *picture);
    }
    return parts;
}

engine::Button& AddPlainTextButton(RectTransform& r, const std::string& text, float textSize) {
    // An invisible target over the whole area, so the small text is still easy to hit.
    AddImage(r, nullptr, glm::vec4(0.f), true);
    AddLabel(Fill(r, "Text"), text, textSize, glm::vec4(1.f, 1.f, 1.f, 0.86f), engine::TextAnchor::MiddleCenter, false);
    engine::Button& button = r.gameObject().addComponent<engine::Button>();
    button.playsClickSound = false;
    return button;
}

RectTransform& AddCard(engine::Transform& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    RectTransform& card = Centre(parent, name, at, size);
    RectTransform& shadow = Fill(card, "Shadow");
    // Equal offsets on both corners move the shadow down by 14 without resizing it.
    shadow.setOffsetMin({0.f, -14.f});
    shadow.setOffsetMax({0.f, -14.f});
    AddImage(shadow, engine::Sprite::roundedRect(64.f), glm::vec4(0.02f, 0.04f, 0.12f, 0.3f));
    // The face takes the taps that land on the card, so they never reach what lies behind it.
    AddImage(Fill(card, "Face"), engine::Sprite::roundedRect(64.f), White, true);
    return card;
}

}  // namespace ScreenStyle
