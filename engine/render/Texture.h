#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An RGBA8 picture kept on the CPU; the device uploads it (with mipmaps,
/// repeating, linear filtering) and uploads it again after a lost context.
/// Row 0 is the bottom of the picture (v = 0).
class Texture {
public:
    /// Makes a texture of `width` × `height` texels from tightly packed RGBA
    /// bytes; a size or length that does not match gives a 1 × 1 white texture
    /// and an error line.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return textureName; }
    int width() const { return w; }
    int height() const { return h; }
    const std::vector<std::uint8_t>& pixels() const { return rgba; }
    /// The texel at (x, y) as colour in 0..1 (clamped coordinates).
    glm::vec4 texel(int x, int y) const;

    /// Device key for the GPU copy.
    std::uint64_t id() const { return textureId; }

private:
    std::string textureName;
    int w;
    int h;
    std::vector<std::uint8_t> rgba;
    std::uint64_t textureId;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
