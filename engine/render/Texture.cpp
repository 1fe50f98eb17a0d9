#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <algorithm>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : textureName(std::move(name)), w(width), h(height), rgba(std::move(pixels)), textureId(detail::nextResourceId()) {
    if (w < 1 || h < 1 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u) {
        Log::error("Texture \"{}\": {} bytes do not make a {}x{} RGBA picture; using 1x1 white", textureName,
                   rgba.size(), w, h);
        w = h = 1;
        rgba.assign(4, 255);
    }
}

Texture::~Texture() {
    if (auto* listener = detail::gpuResourceListener()) listener->textureDestroyed(textureId);
}

glm::vec4 Texture::texel(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.f;
}

}  // namespace engine
