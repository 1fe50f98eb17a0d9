#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <string>

/// The look shared by the game's screens: palette, type and the few widgets every screen is made of, laid
/// out on the 1080 x 1920 portrait reference canvas.
namespace ScreenStyle {

inline constexpr glm::vec4 White{1.f};
inline constexpr glm::vec4 Ink = engine::rgb(0x2B2D42);
inline constexpr glm::vec4 InkSoft = engine::rgb(0x6B7489);
inline constexpr glm::vec4 Green = engine::rgb(0x3DDC84);
inline constexpr glm::vec4 GreenEdge = engine::rgb(0x23A45C);
inline constexpr glm::vec4 Purple = engine::rgb(0x8A5CF6);
inline constexpr glm::vec4 PurpleEdge = engine::rgb(0x6234D6);
inline constexpr glm::vec4 Gold = engine::rgb(0xFFC531);
inline constexpr glm::vec4 GoldEdge = engine::rgb(0xE59A0B);
inline constexpr glm::vec4 Red = engine::rgb(0xFF5A5F);
inline constexpr glm::vec4 RedEdge = engine::rgb(0xC9373C);
inline constexpr glm::vec4 Grey = engine::rgb(0xB8BCC8);
inline constexpr glm::vec4 CardEdge = engine::rgb(0xC9D6E8);
inline constexpr glm::vec4 Field = engine::rgb(0xEEF2F8);
/// Dark translucent blue: pills and tracks over the world, text shadows.
inline constexpr glm::vec4 Shade{0.05f, 0.1f, 0.25f, 0.35f};
/// The dimmed world behind a card.
inline constexpr glm::vec4 Dim{0.03f, 0.05f, 0.14f, 0.62f};

/// Safe margin from the screen's edges.
inline constexpr float Margin = 48.f;

/// The heavy display face (titles, numbers) and the bold text face; the bold one when the heavy one is missing.
engine::FontPtr HeavyFont();
engine::FontPtr BoldFont();

/// A rectangle hung from the top centre of `parent`: `x` from the centre, `top` down from the top edge.
engine::RectTransform& TopCentre(engine::Transform& parent, const char* name, float x, float top, glm::vec2 size);
/// A rectangle standing on the bottom centre of `parent`: `x` from the centre, `bottom` up from the bottom edge.
engine::RectTransform& BottomCentre(engine::Transform& parent, const char* name, float x, float bottom, glm::vec2 size);
/// A rectangle centred on `parent`'s centre, offset by `at`.
engine::RectTransform& Centre(engine::Transform& parent, const char* name, glm::vec2 at, glm::vec2 size);
/// A rectangle covering `parent`, inset on every side.
engine::RectTransform& Fill(engine::Transform& parent, const char* name, float inset = 0.f);
/// A rectangle covering the whole window wherever `parent` is (dimmers and backgrounds reach under the banner
/// and into the cut-outs that screens keep their controls out of).
engine::RectTransform& FullScreen(engine::Transform& parent, const char* name);

/// An image on `r` (a plain colour when `sprite` is null); only raycast targets catch taps.
engine::Image& AddImage(engine::RectTransform& r, engine::SpritePtr sprite, glm::vec4 color,
                        bool raycastTarget = false);
/// An icon of `size` centred at `at` in `parent`.
engine::Image& AddIcon(engine::Transform& parent, engine::IconId icon, glm::vec2 at, float size, glm::vec4 color);
/// A label filling `r`, white by default, with the soft dark shadow that keeps it readable over the world.
engine::Label& AddLabel(engine::RectTransform& r, const std::string& text, float size, glm::vec4 color = White,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool heavy = true,
                        bool shadow = true);

/// A button made of a darker edge and a face raised above it; content goes on `face`.
struct ButtonParts {
    engine::Button* button = nullptr;
    engine::RectTransform* face = nullptr;
};
/// A rounded button (corner radius a third of its height) with a solid face over a darker bottom edge.
ButtonParts AddButton(engine::RectTransform& r, glm::vec4 face, glm::vec4 edge);
/// A wide button with an optional icon left of its text, for the main actions.
ButtonParts AddTextButton(engine::RectTransform& r, const std::string& text, float textSize, glm::vec4 face,
                          glm::vec4 edge, bool withIcon = false, engine::IconId icon = engine::IconId::Play,
                          glm::vec4 textColor = White);
/// A purple rewarded-video button with the video camera, given the loading look when one is linked.
ButtonParts AddRewardedButton(engine::RectTransform& r, const std::string& text, float textSize);
/// A plain-text button ("no thanks"): no fill, a generous touch area.
engine::Button& AddPlainTextButton(engine::RectTransform& r, const std::string& text, float textSize);

/// A white card with large rounded corners and a soft shadow below it.
engine::RectTransform& AddCard(engine::Transform& parent, const char* name, glm::vec2 at, glm::vec2 size);

}  // namespace ScreenStyle
