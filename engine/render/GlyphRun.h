#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Transform;

/// One glyph of a run: its rectangle in the run's plane (x right, y up, in the object's local units) and the
/// uv rectangle of its distance field in the run's texture.
struct GlyphQuad {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec4 uv{0.f};
};

/// Distance-field glyphs drawn in the 3D pass at an object's pose: the renderer's half of world text. It
/// knows no fonts; whoever lays the text out (engine/ui's WorldText) fills it in. The texture holds the field
/// in alpha: 0.5 on the glyph's edge, rising inside; widths below are in those field units.
struct GlyphRun {
    /// Whose pose places the run; set by the owner, never null while registered.
    const Transform* transform = nullptr;
    TexturePtr texture;
    std::vector<GlyphQuad> quads;
    /// Smallest rectangle around every quad, shadow included (culling).
    glm::vec2 boundsMin{0.f};
    glm::vec2 boundsMax{0.f};

    glm::vec4 color{1.f};
    /// An outline grown around the fill; width 0 or a clear colour draws none. At most 0.45.
    glm::vec4 outlineColor{0.f};
    float outlineWidth = 0.f;
    /// A copy of the outlined shape behind it, moved by `shadowOffset` (local units) and blurred.
    bool shadow = false;
    glm::vec4 shadowColor{0.f};
    glm::vec2 shadowOffset{0.f};
    float shadowSoftness = 0.f;

    /// Upright on screen, facing the camera at the object's position (each camera sees its own), instead of
    /// lying in the object's xy plane, where it is seen only from the side its -z axis points to.
    bool billboard = false;
    /// Fades to the fog colour with distance, like the world around it.
    bool fog = true;
    /// Hidden by the world in front of it; off, it is drawn over the whole 3D picture (particles and trails
    /// too), for feedback that must never hide behind what it marks.
    bool depthTest = true;
};

namespace detail {

/// Engine-internal: something that owns a glyph run and registers itself in the render registry while it
/// can draw. Graphics asks it for the run while it builds each camera pass.
class GlyphRunSource {
public:
    /// Brings the run up to date (a changed text is laid out again) and returns it; null draws nothing.
    virtual const GlyphRun* currentGlyphRun() = 0;

protected:
    ~GlyphRunSource() = default;
};

}  // namespace detail

}  // namespace engine
