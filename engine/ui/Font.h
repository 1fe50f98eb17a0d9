#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// One glyph as the rasteriser gives it: coverage 0..255, rows top first.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    /// Pixels from the pen to the bitmap's left edge.
    int left = 0;
    /// Pixels from the baseline up to the bitmap's top edge.
    int top = 0;
    float advance = 0.f;
    std::vector<std::uint8_t> coverage;
};

/// Rasterises glyphs of one font file at one pixel size (the platform's
/// font backend implements it).
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    /// Pixels above the baseline, below it (positive) and between baselines.
    virtual float ascent() const = 0;
    virtual float descent() const = 0;
    virtual float lineHeight() const = 0;
    /// Renders `codepoint`; false when the font has no such glyph.
    virtual bool render(char32_t codepoint, GlyphBitmap& out) = 0;
    /// Extra advance between two glyphs (usually negative).
    virtual float kerning(char32_t left, char32_t right) = 0;
};

/// Opens a font file's bytes (kept by the source: glyphs are read from them lazily) for rasterising at
/// `pixelSize`; null with an error line naming `name` when they do not hold a font. Implemented by the
/// platform's font backend.
std::unique_ptr<GlyphSource> openGlyphSource(std::string bytes, const std::string& name, int pixelSize);

/// A font turned into signed-distance glyphs in the shared UI atlas, so one
/// texture draws every size sharply and outlines and shadows cost nothing
/// more. Glyphs and kerning pairs are made the first time they are asked
/// for, so a font costs at load only the opening of its file.
class Font {
public:
    /// Size the glyphs are rasterised at; label sizes scale from it.
    static constexpr int kBaseSize = 64;
    /// Distance kept around each glyph edge, in base pixels.
    static constexpr float kSpread = 8.f;

    struct Glyph {
        /// Quad corner below-left of the pen on the baseline, and its size, in base pixels.
        glm::vec2 offset{0.f};
        glm::vec2 size{0.f};
        glm::vec4 uv{0.f};
        float advance = 0.f;
        bool visible = false;
        /// The font has no such glyph (it stands in as a space).
        bool missing = false;
    };

    /// The font `name` from the shipped assets ("Inter-Bold" reads the asset
    /// fonts/Inter-Bold.otf, else .ttf); cached; null when it is missing or holds
    /// no font, with one error line naming the asset (later calls stay quiet).
    static std::shared_ptr<Font> load(const std::string& name);
    /// A font over a given rasteriser (tests).
    static std::shared_ptr<Font> fromSource(std::string name, std::unique_ptr<GlyphSource> source);

    explicit Font(std::string name, std::unique_ptr<GlyphSource> source);
    ~Font();

    const std::string& name() const { return fontName; }
    /// The glyph of a code point; a missing one gives an empty glyph with the
    /// advance of a space.
    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right);
    float ascent() const { return fontAscent; }
    float descent() const { return fontDescent; }
    float lineHeight() const { return fontLineHeight; }
    /// The shared UI atlas holding the glyphs.
    const TexturePtr& texture();
    /// Number of this font's glyphs in the atlas.
    int glyphCount() const { return static_cast<int>(glyphsInAtlas); }

private:
    Glyph make(char32_t codepoint);

    std::string fontName;
    std::unique_ptr<GlyphSource> source;
    float fontAscent = 0.f, fontDescent = 0.f, fontLineHeight = 0.f;
    std::array<Glyph, 128> ascii{};
    std::array<bool, 128> asciiMade{};
    std::unordered_map<char32_t, Glyph> others;
    // NaN until the pair is first asked for.
    std::array<std::array<float, 96>, 96> asciiKerning{};
    std::size_t glyphsInAtlas = 0;
    bool atlasFull = false;
};

using FontPtr = std::shared_ptr<Font>;

/// Decodes one UTF-8 code point at `i` and advances `i`; bad bytes give U+FFFD.
char32_t decodeUtf8(const std::string& text, std::size_t& i);

}  // namespace engine
