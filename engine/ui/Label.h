#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace engine {

/// Text in a rectangle: font, size, colour, alignment, word wrapping and an
/// optional shrink to fit, with shadow and outline effects in their own
/// colours. The layout is kept until text, size or rectangle change, so a
/// steady label costs only its quads and allocates nothing.
class Label : public Graphic, public LayoutSource {
public:
    FontPtr font;
    /// Size in canvas units (roughly the height of the font's em).
    float fontSize = 48.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Breaks lines at spaces to fit the width (a word longer than the width is cut).
    bool wrap = false;
    /// Lowers the size (down to minFontSize) until the text fits the rectangle.
    bool shrinkToFit = false;
    float minFontSize = 12.f;
    /// Multiplies the font's line distance.
    float lineSpacing = 1.f;

    bool shadow = false;
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.35f};
    /// Shadow offset in canvas units (negative y is below).
    glm::vec2 shadowOffset{0.f, -4.f};
    /// Blur of the shadow in canvas units.
    float shadowSoftness = 3.f;

    bool outline = false;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    /// Outline width in canvas units (at most about fontSize / 8).
    float outlineWidth = 3.f;

    const std::string& text() const { return content; }
    /// Replaces the text; reuses its buffer, so steady updates do not allocate.
    void setText(const std::string& text);
    void setText(const char* text);

    /// The size the text was laid out at (below fontSize after shrinking).
    float renderedFontSize();
    /// Size of the unwrapped text at fontSize (width), height when wrapped to the current width.
    glm::vec2 preferredLayoutSize() const override;
    /// Where a caret after the last character stands: bottom and top of the line, local space.
    std::pair<glm::vec2, glm::vec2> endCaret();
    /// Number of lines of the current layout.
    int lineCount();

    void populate(UiMeshBuilder& builder) override;
    const LayoutSource* asLayoutSource() const override { return this; }

private:
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0.f;
    };
    struct Quad {
        glm::vec2 min, max;
        glm::vec4 uv;
    };
    // Breaks the text into lines at `scale`; returns the block size.
    glm::vec2 measure(float scale, float maxWidth, bool wrapLines, std::vector<Line>& out) const;
    void relayout();

    std::string content;
    std::vector<Line> lines;
    std::vector<Quad> quads;
    // What the cached layout was made from.
    std::string laidOutText;
    UiRect laidOutRect{};
    float laidOutSize = -1.f, laidOutSpacing = 0.f, usedSize = 0.f;
    TextAnchor laidOutAlignment = TextAnchor::MiddleCenter;
    bool laidOutWrap = false, laidOutShrink = false;
    const Font* laidOutFont = nullptr;
    glm::vec2 caretBottom{0.f}, caretTop{0.f};
};

}  // namespace engine
