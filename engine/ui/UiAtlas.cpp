#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct AtlasState {
    std::vector<std::uint8_t> alpha;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    bool dirty = true;
    TexturePtr texture;
    glm::vec2 white{0.f};

    AtlasState() : alpha(static_cast<std::size_t>(UiAtlas::kWidth) * UiAtlas::kHeight, 0) {}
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
    a.dirty = true;
}

void UiAtlas::flush() {
    ensureWhite();
    AtlasState& a = atlas();
    if (!a.dirty && a.texture) return;
    // One channel: a quarter of the bytes to keep and upload, and no mipmaps (the distance field's edge stays
    // sharp under the linear filter at the sizes labels are drawn).
    a.texture = std::make_shared<Texture>("ui-atlas", kWidth, kHeight, a.alpha, TextureFormat::Alpha8);
    a.dirty = false;
}

const TexturePtr& UiAtlas::texture() {
    if (!atlas().texture) flush();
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
