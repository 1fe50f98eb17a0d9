/*
 * Turns font outlines, rasterised once at the base size, into signed-distance glyphs in the UI
 * atlas. load() finds and caches a font by name, glyph() makes each glyph through make() on first
 * request and keeps it, and kerning() does the same for ASCII pairs. make() crops the bitmap,
 * reserves an atlas cell and fills it from two distance transforms, one towards the ink and one
 * away from it. All fonts share the one atlas texture.
 */
#include "engine/ui/Font.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace engine {
namespace {

// One pixel more than the spread. The outermost ring of a cell is at least 9 pixels from any
// inside pixel, so its distance is -8.5 or lower and is stored as 0, which separates neighbouring
// cells.
constexpr int kPad = static_cast<int>(Font::kSpread) + 1;

// One-dimensional squared distance transform (lower envelope of parabolas).
void distance1d(const float* f, int n, float* d, int* v, float* z) {
    // v[0..k] holds the positions of the parabolas on the envelope, and parabola v[k] is lowest
    // between z[k] and z[k + 1]. The caller provides n entries for v and n + 1 for z. An input of
    // {0, far, far} comes out as {0, 1, 4}.
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s = 0.f;
        for (;;) {
            const int p = v[k];
            // Where the parabolas at q and p cross. If that is not right of where p's stretch
            // begins, p is hidden by its neighbours and is dropped before trying the one below.
            s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) {
            v[0] = q;
            z[0] = -std::numeric_limits<float>::infinity();
            z[1] = std::numeric_limits<float>::infinity();
            k = 0;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        // q only moves right, so k never has to step back and the whole pass stays linear.
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Squared distance of every cell to the nearest cell where `inside` is true.
std::vector<float> distanceTo(const std::vector<bool>& inside, int w, int h) {
    // Must stay finite: distance1d subtracts two of these values, and infinities would give NaN.
    const float far = 1e10f;
    std::vector<float> grid(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = inside[i] ? 0.f : far;
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)),
        z(static_cast<std::size_t>(n + 1));
    std::vector<int> v(static_cast<std::size_t>(n));
    // Squared distance splits by axis, so columns go first and rows run on their result. With the
    // nearest inside cell 4 rows and 3 columns away, the column pass contributes 16 and the row
    // pass makes it 16 + 9 = 25.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y * w + x)];
        distance1d(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y * w + x)] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[static_cast<std::size_t>(x)] = grid[static_cast<std::size_t>(y * w + x)];
        distance1d(f.data(), w, d.data(), v.data(), z.data());
        for (int x = 0; x < w; ++x) grid[static_cast<std::size_t>(y * w + x)] = d[static_cast<std::size_t>(x)];
    }
    return grid;
}

}  // namespace

// Needs i inside the string, and moves it forward on every path, so a loop over bad text still
// ends. The bytes E2 82 AC give 0x02, then 0x82, then 0x20AC.
char32_t decodeUtf8(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence that runs past the end uses up the rest of the string and yields a single U+FFFD.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte rather than after it, so C3 41 gives U+FFFD and then
            // 'A'.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

FontPtr Font::load(const std::string& name) {
    // Kept for the process: their glyphs own space in the shared atlas. A font that cannot be had is kept as
    // null, so every label that asks for it does not log it again.
    static std::map<std::string, FontPtr> cache;
    // The asset folder is part of the key, so the same name under another folder is looked up
    // separately.
    const std::string key = AssetFolder() + "|" + name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string phaseName = "font " + name;
    TracePhase phase(phaseName);
    AssetBytes file = readAsset("fonts/" + name + ".otf");
    if (!file.ok()) {
        AssetBytes ttf = readAsset("fonts/" + name + ".ttf");
        if (!ttf.ok()) {
            Log::error(
                "Font \"{}\": {}; nor is there a .ttf; the build copies the font package's files into the "
                "assets",
                name, file.error);
            cache[key] = nullptr;
            return nullptr;
        }
        file = std::move(ttf);
    }
    auto source = openGlyphSource(std::move(file.bytes), name, kBaseSize);
    if (!source) {
        cache[key] = nullptr;
        return nullptr;
    }
    auto font = std::make_shared<Font>(name, std::move(source));
    cache[key] = font;
    return font;
}

// Bypasses the cache: every call builds a separate font with its own glyphs.
FontPtr Font::fromSource(std::string name, std::unique_ptr<GlyphSource> source) {
    if (!source) return nullptr;
    return std::make_shared<Font>(std::move(name), std::move(source));
}

// The source must not be null, since the metrics are read from it at once; load() and fromSource()
// check before they get here.
Font::Font(std::string name, std::unique_ptr<GlyphSource> src) : fontName(std::move(name)), source(std::move(src)) {
    fontAscent = source->ascent();
    fontDescent = source->descent();
    fontLineHeight = source->lineHeight();
    // Zero is a valid kerning value, so NaN marks the pairs not yet asked for.
    for (auto& row : asciiKerning) row.fill(std::numeric_limits<float>::quiet_NaN());
}

Font::~Font() = default;

Font::Glyph Font::make(char32_t codepoint) {
    Glyph g;
    GlyphBitmap bmp;
    if (!source->render(codepoint, bmp)) {
        // The space itself is excluded, or a font without one would recurse for ever; its advance
        // then stays 0.
        if (codepoint != U' ') g.advance = glyph(U' ').advance;
        g.missing = codepoint != U' ';
        return g;
    }
    g.advance = bmp.advance;
    // Crop empty rows and columns the rasteriser leaves around the ink.
    int x0 = bmp.width, y0 = bmp.height, x1 = -1, y1 = -1;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (bmp.coverage[static_cast<std::size_t>(y * bmp.width + x)] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;  // blank (space)
    const int inkW = x1 - x0 + 1, inkH = y1 - y0 + 1;
    // A glyph with 10 by 12 pixels of ink takes a cell of 28 by 30.
    const int cellW = inkW + 2 * kPad, cellH = inkH + 2 * kPad;
    glm::ivec2 origin;
    // The glyph keeps its advance, so text still spaces correctly around the gap. The flag only
    // limits the log to one line per font; later glyphs still try to allocate.
    if (!UiAtlas::allocate(cellW, cellH, origin)) {
        if (!atlasFull) Log::error("Font \"{}\": the UI atlas is full; further glyphs are left blank", fontName);
        atlasFull = true;
        return g;
    }
    // Distance field from the ink, with coverage refining the edge to sub-pixel.
    std::vector<bool> in(static_cast<std::size_t>(cellW * cellH), false),
        out(static_cast<std::size_t>(cellW * cellH), true);
    // The padding keeps the defaults set here: no coverage, not inside, and outside.
    std::vector<float> cov(static_cast<std::size_t>(cellW * cellH), 0.f);
    for (int y = 0; y < inkH; ++y)
        for (int x = 0; x < inkW; ++x) {
            const float c = bmp.coverage[static_cast<std::size_t>((y + y0) * bmp.width + x + x0)] / 255.f;
            const std::size_t at = static_cast<std::size_t>((y + kPad) * cellW + x + kPad);
            cov[at] = c;
            in[at] = c >= 0.5f;
            out[at] = c < 0.5f;
        }
    const std::vector<float> toInside = distanceTo(in, cellW, cellH);
    const std::vector<float> toOutside = distanceTo(out, cellW, cellH);
    const int ax = origin.x, ay = origin.y;
    for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * cellW + x);
            // Centre-to-centre distances, moved to the pixel edge; partly
            // covered pixels place the edge by their coverage.
            float d = in[at] ? std::sqrt(toOutside[at]) - 0.5f : 0.5f - std::sqrt(toInside[at]);
            // Half coverage puts the edge through the pixel's centre, which is distance 0.
            if (cov[at] > 0.f && cov[at] < 1.f) d = cov[at] - 0.5f;
            // Maps -8..8 pixels onto 0..1 with the edge at 0.5: 4 pixels inside gives 0.75, stored
            // as 191.
            const float v = std::clamp(0.5f + d / (2.f * kSpread), 0.f, 1.f);
            // Atlas rows go bottom up (v = 0 is the bottom), the bitmap top down.
            UiAtlas::set(ax + x, ay + (cellH - 1 - y), static_cast<std::uint8_t>(std::lround(v * 255.f)));
        }
    ++glyphsInAtlas;
    g.visible = true;
    g.size = {static_cast<float>(cellW), static_cast<float>(cellH)};
    // The bitmap measures down from its top, the quad up from the baseline. With top 40, y0 2 and
    // inkH 30 the ink's bottom is at 8, and the padding moves the quad's corner to -1.
    g.offset = {static_cast<float>(bmp.left + x0 - kPad), static_cast<float>(bmp.top - y0 - inkH - kPad)};
    g.uv = UiAtlas::uvOf(origin, {cellW, cellH});
    return g;
}

const Font::Glyph& Font::glyph(char32_t c) {
    if (c < 128) {
        // Control characters share the space's entry, so a line break or tab never reaches the
        // rasteriser.
        if (c < 32 || c == 127) c = U' ';
        if (!asciiMade[c]) {
            asciiMade[c] = true;
            ascii[c] = make(c);
        }
        return ascii[c];
    }
    // An unordered_map keeps its elements in place when it grows, so references returned earlier
    // remain valid.
    if (auto it = others.find(c); it != others.end()) return it->second;
    return others.emplace(c, make(c)).first->second;
}

float Font::kerning(char32_t a, char32_t b) {
    if (a >= 32 && a < 128 && b >= 32 && b < 128) {
        float& pair = asciiKerning[a - 32][b - 32];
        if (std::isnan(pair)) pair = source->kerning(a, b);
        return pair;
    }
    // Pairs with a control character never kern; pairs reaching beyond ASCII ask the source every
    // time and are not stored.
    if (a < 32 || b < 32) return 0.f;
    return source->kerning(a, b);
}

const TexturePtr& Font::texture() { return UiAtlas::texture(); }

}  // namespace engine
