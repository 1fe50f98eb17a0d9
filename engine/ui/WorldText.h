#pragma once

#include "engine/core/Component.h"
#include "engine/render/GlyphRun.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Text standing in the 3D world: a UI font's distance-field glyphs drawn in the scene's pass, depth-tested
/// against the world and fogged with it, either in the object's xy plane (x right, y up, read from the side its
/// -z axis points to) or upright on screen facing the camera. The object's origin is the text's anchor:
/// `alignment` says which point of the text block sits there. The glyphs are laid out again only when the
/// text, font, size, alignment or spacing change, so steady text allocates nothing.
class WorldText : public Component, private detail::GlyphRunSource {
public:
    FontPtr font;
    /// Height of the font's em in the object's local units (world units at scale 1).
    float size = 1.f;
    /// Which point of the text block sits at the object's origin; lines align the same way.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Multiplies the font's line distance.
    float lineSpacing = 1.f;

    glm::vec4 color{1.f};
    /// Multiplies the alpha of fill, outline and shadow (fades).
    float alpha = 1.f;
    /// Upright on screen, facing the camera, instead of lying in the object's plane.
    bool billboard = false;
    /// Fades to the fog colour with distance, like the world around it.
    bool fog = true;
    /// Hidden by the world in front of it; off, it is drawn over the whole 3D picture, for feedback that
    /// must never hide behind what it marks.
    bool depthTest = true;

    bool outline = false;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    /// Outline width in local units (at most about size / 9; wider is cut to that).
    float outlineWidth = 0.06f;

    bool shadow = false;
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.35f};
    /// Shadow offset in the text's plane, local units (negative y is below).
    glm::vec2 shadowOffset{0.04f, -0.06f};
    /// Blur of the shadow in local units.
    float shadowSoftness = 0.05f;

    const std::string& text() const { return content; }
    /// Replaces the text (UTF-8, "\n" breaks lines); the same text again does nothing, a new one reuses the
    /// buffer, so a changing figure allocates only when it grows longer than ever before.
    void setText(std::string_view text);

    /// The glyph quads as laid out now, in local units before the object's scale; blanks have none.
    const std::vector<GlyphQuad>& glyphs();
    /// Lower-left and upper-right corners of the text block (pen advances across, ascent of the first line
    /// to descent of the last) in local units; both zero for empty text.
    glm::vec2 blockMin();
    glm::vec2 blockMax();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    const GlyphRun* currentGlyphRun() override;
    // Lays the glyphs out again when what they depend on changed.
    void relayout();
    // Layout, atlas and style brought up to date between frames (the atlas texture is replaced only here).
    void refresh();
    void applyStyle();

    std::string content;
    GlyphRun run;
    glm::vec2 boxMin{0.f}, boxMax{0.f};
    // What the current layout was made from.
    bool textChanged = true;
    const Font* laidOutFont = nullptr;
    float laidOutSize = -1.f, laidOutSpacing = -1.f;
    TextAnchor laidOutAlignment = TextAnchor::MiddleCenter;
    bool warnedNoFont = false;
};

}  // namespace engine
