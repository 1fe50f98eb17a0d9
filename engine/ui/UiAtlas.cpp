#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The texture is the only copy of the texels: glyphs are written into it in place, and the rows they touched
// go to the GPU before the next draw that uses it, so text met for the first time shows in that same frame
// and every draw of a frame points at one texture. One channel: a quarter of the bytes of RGBA to keep and
// upload, and no mipmaps (the distance field's edge stays sharp under the linear filter at label sizes).
struct AtlasState {
    TexturePtr texture = std::make_shared<Texture>(
        "ui-atlas", UiAtlas::kWidth, UiAtlas::kHeight,
        std::vector<std::uint8_t>(static_cast<std::size_t>(UiAtlas::kWidth) * UiAtlas::kHeight, 0),
        TextureFormat::Alpha8);
    std::vector<std::uint8_t>& alpha = texture->editPixels();
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    glm::vec2 white{0.f};
};

AtlasState& atlas() {
    static AtlasState s = [] {
        AtlasState a;
        return a;
    }();
    return s;
}

void ensureWhite() {
    static bool done = false;
    if (done) return;
    done = true;
    glm::ivec2 at;
    if (UiAtlas::allocate(4, 4, at)) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) UiAtlas::set(at.x + x, at.y + y, 255);
        atlas().white = (glm::vec2(at) + 2.f) / glm::vec2(UiAtlas::kWidth, UiAtlas::kHeight);
    }
}

}  // namespace

bool UiAtlas::allocate(int width, int height, glm::ivec2& origin) {
    AtlasState& a = atlas();
    if (width <= 0 || height <= 0 || width + 2 > kWidth) return false;
    if (a.shelfX + width + 1 > kWidth) {
        a.shelfX = 1;
        a.shelfY += a.shelfHeight + 1;
        a.shelfHeight = 0;
    }
    if (a.shelfY + height + 1 > kHeight) return false;
    origin = {a.shelfX, a.shelfY};
    a.shelfX += width + 1;
    a.shelfHeight = std::max(a.shelfHeight, height);
    return true;
}

void UiAtlas::set(int x, int y, std::uint8_t value) {
    AtlasState& a = atlas();
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    a.alpha[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = value;
    a.texture->changed(y, y);
}

const TexturePtr& UiAtlas::texture() {
    ensureWhite();
    return atlas().texture;
}

glm::vec2 UiAtlas::whiteUv() {
    ensureWhite();
    return atlas().white;
}

glm::vec4 UiAtlas::uvOf(glm::ivec2 origin, glm::ivec2 size) {
    const glm::vec2 inv(1.f / kWidth, 1.f / kHeight);
    return {glm::vec2(origin) * inv, glm::vec2(origin + size) * inv};
}

}  // namespace engine
