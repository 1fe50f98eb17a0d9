/*
 * Breaks text into lines, turns it into glyph quads and hands those to the mesh builder. measure()
 * finds the lines at a given scale, relayout() settles the size, places the quads and records the
 * caret, and populate() emits them for shadow, outline and face. The queries for rendered size,
 * line count and caret call relayout() first, which returns early while its recorded inputs still
 * match. preferredLayoutSize() measures separately and leaves that cached layout alone.
 */
#include "engine/ui/Label.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Label::setText(const std::string& text) { content.assign(text); }
void Label::setText(const char* text) { content.assign(text ? text : ""); }

// Each line greedily takes what fits. Line ranges are byte offsets into content, so they go stale
// when the text changes; font must not be null.
glm::vec2 Label::measure(float scale, float maxWidth, bool wrapLines, std::vector<Line>& out) const {
    out.clear();
    Font& f = *font;
    const float lineStep = f.lineHeight() * scale * lineSpacing;
    Line line;
    float x = 0.f;
    std::size_t lastSpace = std::string::npos;  // byte index of the last break chance on the line
    float widthAtSpace = 0.f;
    char32_t previous = 0;
    float widest = 0.f;
    std::size_t i = 0;
    auto finish = [&](std::size_t end, float width, std::size_t next) {
        line.end = end;
        line.width = width;
        out.push_back(line);
        widest = std::max(widest, width);
        line = Line{};
        line.begin = next;
        x = 0.f;
        previous = 0;
        lastSpace = std::string::npos;
    };
    while (i < content.size()) {
        const std::size_t at = i;
        const char32_t c = decodeUtf8(content, i);
        if (c == U'\n') {
            finish(at, x, i);
            continue;
        }
        const float advance = f.glyph(c).advance * scale + (previous ? f.kerning(previous, c) * scale : 0.f);
        if (c == U' ') {
            lastSpace = at;
            widthAtSpace = x;
        }
        // Spaces never trigger a break, so they may hang over the edge. Without the x > 0 test, a
        // glyph wider than maxWidth would break before itself forever.
        if (wrapLines && c != U' ' && x + advance > maxWidth && x > 0.f) {
            if (lastSpace != std::string::npos) {
                // Break at the last space: the rest of the word starts the next line.
                const std::size_t resume = lastSpace + 1;
                // The width leaves out the space. Going back to resume measures the moved word
                // again from x = 0, without kerning against the old line.
                finish(lastSpace, widthAtSpace, resume);
                i = resume;
                continue;
            }
            finish(at, x, at);
            i = at;
            continue;
        }
        x += advance;
        previous = c;
    }
    // The rest always becomes a line, so empty text has one line and a trailing newline adds an
    // empty one.
    finish(content.size(), x, content.size());
    // Extra spacing counts only between lines: 3 lines of height 50 at spacing 1.2 give 3 * 60 -
    // 10 = 170.
    const float height = static_cast<float>(out.size()) * lineStep - (lineSpacing - 1.f) * f.lineHeight() * scale;
    return {widest, height};
}

void Label::relayout() {
    const UiRect r = rectTransform().rect();
    const bool fresh = laidOutFont == font.get() && laidOutText == content && laidOutRect == r &&
                       laidOutSize == fontSize && laidOutAlignment == alignment && laidOutWrap == wrap &&
                       laidOutShrink == shrinkToFit && laidOutSpacing == lineSpacing;
    if (fresh) return;
    laidOutFont = font.get();
    laidOutText.assign(content);
    laidOutRect = r;
    laidOutSize = fontSize;
    laidOutAlignment = alignment;
    laidOutWrap = wrap;
    laidOutShrink = shrinkToFit;
    laidOutSpacing = lineSpacing;
    quads.clear();
    if (!font) return;
    Font& f = *font;

    float size = std::max(fontSize, 1.f);
    glm::vec2 block = measure(size / Font::kBaseSize, r.width, wrap, lines);
    if (shrinkToFit && (block.x > r.width + 0.01f || block.y > r.height + 0.01f)) {
        // Largest size that fits, by bisection between the minimum and the asked size.
        float lo = std::min(minFontSize, size), hi = size;
        // Ten halvings leave 1/1024 of the range, about 0.035 units between 12 and 48. If no
        // probed size fits, lo stays at its starting minimum.
        for (int step = 0; step < 10; ++step) {
            const float mid = 0.5f * (lo + hi);
            const glm::vec2 b = measure(mid / Font::kBaseSize, r.width, wrap, lines);
            if (b.x <= r.width + 0.01f && b.y <= r.height + 0.01f)
                lo = mid;
            else
                hi = mid;
        }
        // The last probe may have been a size that did not fit, so lines must be rebuilt for the
        // chosen one.
        size = lo;
        block = measure(size / Font::kBaseSize, r.width, wrap, lines);
    }
    usedSize = size;
    const float scale = size / Font::kBaseSize;
    const glm::vec2 align = anchorFraction(alignment);
    const float lineStep = f.lineHeight() * scale * lineSpacing;
    // Top of the text block, then the first baseline one ascent below it.
    const float top = r.y + r.height - (r.height - block.y) * align.y;
    float baseline = top - f.ascent() * scale;
    caretBottom = {r.x + (r.width) * align.x, baseline - f.descent() * scale};
    caretTop = {caretBottom.x, baseline + f.ascent() * scale};
    for (const Line& line : lines) {
        float x = r.x + (r.width - line.width) * align.x;
        char32_t previous = 0;
        // Advance and kerning must add up as in measure(), or the glyphs would not end at
        // line.width and alignment would be off.
        for (std::size_t i = line.begin; i < line.end;) {
            const char32_t c = decodeUtf8(content, i);
            const Font::Glyph& g = f.glyph(c);
            if (previous) x += f.kerning(previous, c) * scale;
            if (g.visible) {
                const glm::vec2 lo(x + g.offset.x * scale, baseline + g.offset.y * scale);
                quads.push_back({lo, lo + g.size * scale, g.uv});
            }
            x += g.advance * scale;
            previous = c;
        }
        // Overwritten line by line, so the caret ends up after the last one.
        caretBottom = {x, baseline - f.descent() * scale};
        caretTop = {x, baseline + f.ascent() * scale};
        baseline -= lineStep;
    }
}

float Label::renderedFontSize() {
    relayout();
    return usedSize;
}

int Label::lineCount() {
    relayout();
    return static_cast<int>(lines.size());
}

std::pair<glm::vec2, glm::vec2> Label::endCaret() {
    relayout();
    return {caretBottom, caretTop};
}

glm::vec2 Label::preferredLayoutSize() const {
    if (!font) return {0.f, 0.f};
    // Measuring into lines instead would overwrite the cached layout.
    thread_local std::vector<Line> scratch;
    const float scale = fontSize / Font::kBaseSize;
    const glm::vec2 unwrapped = measure(scale, 0.f, false, scratch);
    if (!wrap) return unwrapped;
    return {unwrapped.x, measure(scale, rectTransform().rect().width, true, scratch).y};
}

void Label::populate(UiMeshBuilder& b) {
    if (!font) return;
    relayout();
    if (quads.empty()) return;
    b.setTexture(font->texture().get());
    // Field units per canvas unit: the atlas keeps kSpread base pixels each
    // side of the edge in the range 0..1.
    const float perUnit = 1.f / (usedSize / Font::kBaseSize) / (2.f * Font::kSpread);
    // Outline and softness share this limit: with grow at 0.3, the shadow's softness is capped at
    // 0.15.
    const float maxGrow = 0.45f;
    const float grow = outline ? std::min(outlineWidth * perUnit, maxGrow) : 0.f;
    auto emit = [&](glm::vec2 offset, glm::vec4 c, glm::vec4 params) {
        for (const Quad& q : quads)
            b.quad(q.min + offset, q.max + offset, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.w}, c, params, UiShade::Distance);
    };
    // Emitted back to front; the shadow takes the outline's grow so that it matches the outlined
    // shape.
    if (shadow) {
        const float soft = std::min(shadowSoftness * perUnit, maxGrow - grow);
        emit(shadowOffset, shadowColor, {grow, soft, 0.f, 0.f});
    }
    if (outline) emit({0.f, 0.f}, outlineColor, {grow, 0.f, 0.f, 0.f});
    emit({0.f, 0.f}, color, glm::vec4(0.f));
}

}  // namespace engine
