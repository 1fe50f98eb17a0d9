#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <algorithm>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels, TextureFormat format)
    : textureName(std::move(name)),
      w(width),
      h(height),
      rgba(std::move(pixels)),
      pixelFormat(format),
      textureId(detail::nextResourceId()) {
    const std::size_t channels = format == TextureFormat::Alpha8 ? 1u : 4u;
    if (w < 1 || h < 1 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels) {
        Log::error("Texture \"{}\": {} bytes do not make a {}x{} {} picture; using 1x1 white", textureName, rgba.size(),
                   w, h, channels == 1u ? "one-channel" : "RGBA");
        w = h = 1;
        rgba.assign(channels, 255);
    }
}

Texture::~Texture() {
    if (auto* listener = detail::gpuResourceListener()) listener->textureDestroyed(textureId);
}

void Texture::changed(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, h - 1);
    if (firstRow > lastRow) return;
    ++changes;
    if (changedRows.x > changedRows.y)
        changedRows = {firstRow, lastRow};
    else
        changedRows = {std::min(changedRows.x, firstRow), std::max(changedRows.y, lastRow)};
}

glm::ivec2 Texture::takeChangedRows() const {
    const glm::ivec2 rows = changedRows;
    changedRows = {1, 0};
    return rows;
}

glm::vec4 Texture::texel(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    if (pixelFormat == TextureFormat::Alpha8) return {1.f, 1.f, 1.f, rgba[at] / 255.f};
    const std::size_t i = at * 4u;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.f;
}

}  // namespace engine
