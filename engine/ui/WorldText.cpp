/*
 * Lays out a string into glyph quads in local space and offers them to the renderer as a glyph
 * run. Enabling registers the object as a source. Layout is lazy: the accessors, LateUpdate and
 * currentGlyphRun() all go through relayout(), which works only when the text or a layout setting
 * changed. Colours, outline, shadow and the like are copied into the run each time it is asked
 * for.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiAtlas.h"

#include <algorithm>

namespace engine {

// Only marks the text as changed, so several calls before the next use cost one layout.
void WorldText::setText(std::string_view text) {
    if (text == content) return;
    content.assign(text);
    textChanged = true;
}

const std::vector<GlyphQuad>& WorldText::glyphs() {
    relayout();
    return run.quads;
}

glm::vec2 WorldText::blockMin() {
    relayout();
    return boxMin;
}

glm::vec2 WorldText::blockMax() {
    relayout();
    return boxMax;
}

// The run gets its transform before it is registered, so the renderer can't meet a run without
// one.
void WorldText::OnEnable() {
    run.transform = &transform();
    detail::RenderRegistry::add(detail::renderRegistry().glyphRuns, static_cast<detail::GlyphRunSource*>(this));
    refresh();
}

void WorldText::OnDisable() {
    detail::RenderRegistry::remove(detail::renderRegistry().glyphRuns, static_cast<detail::GlyphRunSource*>(this));
}

void WorldText::LateUpdate() { refresh(); }

// Compares the atlas each time, so a replaced texture reaches the run even if the text stays the
// same.
void WorldText::refresh() {
    relayout();
    if (!font) return;
    const TexturePtr& atlas = UiAtlas::texture();
    if (run.texture != atlas) run.texture = atlas;
}

const GlyphRun* WorldText::currentGlyphRun() {
    relayout();
    if (run.quads.empty() || alpha <= 0.f) return nullptr;
    if (!run.texture) {
        run.texture = UiAtlas::texture();
    }
    applyStyle();
    return &run;
}

// Widths are given in local units and turned into field units. Doubling `size` halves `perUnit`,
// so the same outline width takes up half as much of the field.
void WorldText::applyStyle() {
    // Field units per local unit: the atlas keeps kSpread base pixels each side of the edge in 0..1.
    const float perUnit = size > 0.f ? static_cast<float>(Font::kBaseSize) / size / (2.f * Font::kSpread) : 0.f;
    const float maxGrow = 0.45f;
    const auto faded = [this](glm::vec4 c) { return glm::vec4(glm::vec3(c), c.a * std::clamp(alpha, 0.f, 1.f)); };
    run.color = faded(color);
    run.outlineColor = faded(outlineColor);
    run.outlineWidth = outline ? std::clamp(outlineWidth * perUnit, 0.f, maxGrow) : 0.f;
    run.shadow = shadow;
    run.shadowColor = faded(shadowColor);
    run.shadowOffset = shadowOffset;
    // Outline and softness share `maxGrow`: an outline of 0.3 leaves 0.15. The outline is clamped
    // first, so this upper limit is never negative.
    run.shadowSoftness = std::clamp(shadowSoftness * perUnit, 0.f, maxGrow - run.outlineWidth);
    run.billboard = billboard;
    run.fog = fog;
    run.depthTest = depthTest;
    // The inverted start values need at least one quad to become real bounds; currentGlyphRun()
    // returns before this when there is none.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const GlyphQuad& q : run.quads) {
        lo = glm::min(lo, q.min);
        hi = glm::max(hi, q.max);
    }
    // The bounds cover text and shadow: (0, 0) to (10, 5) with an offset of (2, -1) becomes (0,
    // -1) to (12, 5).
    if (shadow) {
        lo = glm::min(lo, lo + shadowOffset);
        hi = glm::max(hi, hi + shadowOffset);
    }
    run.boundsMin = lo;
    run.boundsMax = hi;
}

void WorldText::relayout() {
    if (!textChanged && laidOutFont == font.get() && laidOutSize == size && laidOutAlignment == alignment &&
        laidOutSpacing == lineSpacing)
        return;
    // Stored before the early returns below, so an empty text or a lacking font isn't tried again
    // until something changes.
    textChanged = false;
    laidOutFont = font.get();
    laidOutSize = size;
    laidOutAlignment = alignment;
    laidOutSpacing = lineSpacing;
    run.quads.clear();
    boxMin = boxMax = glm::vec2(0.f);
    if (content.empty()) return;
    if (!font) {
        if (!warnedNoFont)
            Log::warning("WorldText \"{}\": no font is set, so \"{}\" is not drawn; give it a font",
                         gameObject().name(), content);
        warnedNoFont = true;
        return;
    }
    Font& f = *font;
    const float scale = std::max(size, 0.f) / static_cast<float>(Font::kBaseSize);

    // Width of the line starting at byte `begin`, and where it ends.
    const auto measureLine = [&](std::size_t begin, std::size_t& end) {
        float width = 0.f;
        char32_t previous = 0;
        std::size_t i = begin;
        while (i < content.size()) {
            // Taken before decodeUtf8() moves `i`, so `end` is the newline's own byte and `end +
            // 1` starts the next line.
            end = i;
            const char32_t c = decodeUtf8(content, i);
            if (c == U'\n') return width;
            width += f.glyph(c).advance * scale + (previous ? f.kerning(previous, c) * scale : 0.f);
            previous = c;
        }
        end = content.size();
        return width;
    };
    int lineCount = 0;
    float widest = 0.f;
    // A newline at the end counts as one more, empty line: "ab\n" gives two.
    for (std::size_t begin = 0;;) {
        std::size_t end = 0;
        widest = std::max(widest, measureLine(begin, end));
        ++lineCount;
        if (end >= content.size()) break;
        begin = end + 1;
    }

    const glm::vec2 align = anchorFraction(alignment);  // x: 0 left .. 1 right; y: 0 top .. 1 bottom
    const float lineStep = f.lineHeight() * scale * lineSpacing;
    const float height = (f.ascent() + f.descent()) * scale + static_cast<float>(lineCount - 1) * lineStep;
    // Top alignment (0) hangs the block below the origin; bottom alignment (1) stands it on the
    // origin.
    const float top = height * align.y;
    boxMin = {-widest * align.x, top - height};
    boxMax = {widest * (1.f - align.x), top};

    float baseline = top - f.ascent() * scale;
    char32_t firstMissing = 0;
    int missing = 0;
    for (std::size_t begin = 0;;) {
        std::size_t end = 0;
        float x = -measureLine(begin, end) * align.x;
        char32_t previous = 0;
        for (std::size_t i = begin; i < end;) {
            const char32_t c = decodeUtf8(content, i);
            const Font::Glyph& g = f.glyph(c);
            if (g.missing && missing++ == 0) firstMissing = c;
            if (previous) x += f.kerning(previous, c) * scale;
            // A glyph with nothing to draw adds no quad but still moves the pen.
            if (g.visible) {
                const glm::vec2 lo(x + g.offset.x * scale, baseline + g.offset.y * scale);
                run.quads.push_back({lo, lo + g.size * scale, g.uv});
            }
            x += g.advance * scale;
            previous = c;
        }
        if (end >= content.size()) break;
        begin = end + 1;
        baseline -= lineStep;
    }
    // One warning per layout, with the first such character and the total.
    if (missing > 0)
        Log::warning(
            "WorldText \"{}\": font \"{}\" has no glyph for U+{:04X} ({} missing in \"{}\"); they are left blank",
            gameObject().name(), f.name(), static_cast<std::uint32_t>(firstMissing), missing, content);
}

}  // namespace engine
