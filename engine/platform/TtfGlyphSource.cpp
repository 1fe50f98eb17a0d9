// The font backend: glyphs rasterised with SDL2_ttf (FreeType) for the UI's
// distance-field atlas.

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <limits>
#include <mutex>

namespace engine {
namespace {

class TtfGlyphSource final : public GlyphSource {
public:
    TtfGlyphSource(TTF_Font* font, std::unique_ptr<const std::string> bytes) : font(font), bytes(std::move(bytes)) {
        TTF_SetFontKerning(font, 1);
    }
    ~TtfGlyphSource() override { TTF_CloseFont(font); }

    float ascent() const override { return static_cast<float>(TTF_FontAscent(font)); }
    float descent() const override { return static_cast<float>(-TTF_FontDescent(font)); }
    float lineHeight() const override { return static_cast<float>(TTF_FontLineSkip(font)); }

    bool render(char32_t codepoint, GlyphBitmap& out) override {
        const auto cp = static_cast<Uint32>(codepoint);
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
        out.advance = static_cast<float>(advance);
        out.width = out.height = 0;
        out.coverage.clear();
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, white);
        if (!rendered) return true;  // nothing to draw (a space)
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!s) return true;
        // The surface's top row is the font's ascent line; its left column the pen.
        out.width = s->w;
        out.height = s->h;
        out.left = 0;
        out.top = TTF_FontAscent(font);
        out.coverage.resize(static_cast<std::size_t>(s->w * s->h));
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) out.coverage[static_cast<std::size_t>(y * s->w + x)] = row[x * 4 + 3];
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return true;
    }

    float kerning(char32_t left, char32_t right) override {
        return static_cast<float>(
            TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left), static_cast<Uint32>(right)));
    }

private:
    TTF_Font* font;
    // FreeType reads the font's tables from these bytes for as long as the font is open.
    std::unique_ptr<const std::string> bytes;
};

}  // namespace

std::unique_ptr<GlyphSource> openGlyphSource(std::string bytes, const std::string& name, int pixelSize) {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = TTF_Init() == 0;
        if (!ready) Log::error("Fonts: SDL_ttf does not start: {}", TTF_GetError());
    });
    if (!ready) return nullptr;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::error("Font \"{}\" is too large to open ({} bytes)", name, bytes.size());
        return nullptr;
    }
    // On the heap, so the buffer FreeType reads stays where it is when the source takes it.
    auto held = std::make_unique<const std::string>(std::move(bytes));
    SDL_RWops* memory = SDL_RWFromConstMem(held->data(), static_cast<int>(held->size()));
    TTF_Font* font = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    if (!font) {
        Log::error("Font \"{}\" cannot be read ({} bytes): {}", name, held->size(), TTF_GetError());
        return nullptr;
    }
    return std::make_unique<TtfGlyphSource>(font, std::move(held));
}

}  // namespace engine
