#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How a texture's bytes are laid out.
enum class TextureFormat {
    Rgba8,   ///< four bytes a texel; uploaded with mipmaps (pictures on meshes may be seen far off)
    Alpha8,  ///< one byte a texel, read as white with that alpha (coverage, distance fields); no mipmaps
};

/// A picture kept on the CPU; the device uploads it (repeating, linear
/// filtering; mipmaps for RGBA) and uploads it again after a lost context.
/// Row 0 is the bottom of the picture (v = 0). A texture made from a recipe
/// (procedural skins) makes its texels when they are first read and lets the
/// device drop them after the upload: a recipe is far smaller than its
/// picture, and most pictures are never shown in a run. Texels are read on
/// one thread at a time: the main thread, once the texture is shared.
class Texture {
public:
    /// Makes the texels of a `width` × `height` picture, tightly packed.
    using Recipe = std::function<std::vector<std::uint8_t>()>;

    /// Makes a texture of `width` × `height` texels from tightly packed bytes
    /// in `format`; a size or length that does not match gives a 1 × 1 white
    /// texture and an error line.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> bytes,
            TextureFormat format = TextureFormat::Rgba8);
    /// Makes a texture whose texels `recipe` makes when first read. No recipe
    /// or a size under 1 gives 1 × 1 white; a recipe that makes the wrong
    /// number of bytes gives white of the promised size; both with an error line.
    Texture(std::string name, int width, int height, TextureFormat format, Recipe recipe);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return textureName; }
    int width() const { return w; }
    int height() const { return h; }
    TextureFormat format() const { return pixelFormat; }
    /// The texels, tightly packed in format() (made by the recipe first when it has not yet or they were dropped).
    const std::vector<std::uint8_t>& pixels() const;
    /// The texels for writing in place (the UI atlas adds glyphs); say which rows changed with changed().
    /// A texture written in place keeps its texels from then on.
    std::vector<std::uint8_t>& editPixels();
    /// Frees the texels when the recipe can make them again; the device calls it once they are uploaded.
    void dropPixels() const;
    /// Whether the texels are in memory now (tests, memory checks).
    bool hasPixels() const { return !rgba.empty(); }
    /// The mean colour of the texels (0..1), worked out once (again after changed()).
    glm::vec4 averageColor() const;
    /// Rows `firstRow` to `lastRow` were written: the device uploads them again before the next draw with it.
    void changed(int firstRow, int lastRow);
    /// Counts the changes (0 for a texture never changed), so the device knows its copy is old.
    std::uint32_t version() const { return changes; }
    /// The rows changed since the last call, as (first, last), and forgets them; first > last when none.
    /// For the device's upload.
    glm::ivec2 takeChangedRows() const;
    /// The texel at (x, y) as colour in 0..1 (clamped coordinates).
    glm::vec4 texel(int x, int y) const;

    /// Device key for the GPU copy.
    std::uint64_t id() const { return textureId; }

private:
    void make() const;

    std::string textureName;
    int w;
    int h;
    mutable std::vector<std::uint8_t> rgba;
    TextureFormat pixelFormat;
    Recipe recipe;
    mutable bool haveAverage = false;
    mutable glm::vec4 average{0.f};
    std::uint64_t textureId;
    std::uint32_t changes = 0;
    mutable glm::ivec2 changedRows{1, 0};
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
