/*
 * Keeps a picture's texels in memory and tracks which rows changed since they were last taken for
 * upload. Reads go through pixels(), which runs the recipe when the vector is empty; dropPixels()
 * empties it again, but only while a recipe exists. changed() widens a row range and raises a
 * counter, and takeChangedRows() hands that range over and resets it, so it serves a single
 * reader.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <algorithm>

namespace engine {
namespace {

std::size_t channelsOf(TextureFormat format) { return format == TextureFormat::Alpha8 ? 1u : 4u; }

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels, TextureFormat format)
    : textureName(std::move(name)),
      w(width),
      h(height),
      rgba(std::move(pixels)),
      pixelFormat(format),
      textureId(detail::nextResourceId()) {
    const std::size_t channels = channelsOf(format);
    // The signs are tested before the casts, since a negative int would turn into a huge size_t. A
    // 4x2 picture needs 32 bytes as Rgba8 and 8 as Alpha8.
    if (w < 1 || h < 1 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels) {
        Log::error("Texture \"{}\": {} bytes do not make a {}x{} {} picture; using 1x1 white", textureName, rgba.size(),
                   w, h, channels == 1u ? "one-channel" : "RGBA");
        w = h = 1;
        rgba.assign(channels, 255);
    }
}

Texture::Texture(std::string name, int width, int height, TextureFormat format, Recipe recipe)
    : textureName(std::move(name)),
      w(std::max(width, 1)),
      h(std::max(height, 1)),
      pixelFormat(format),
      recipe(std::move(recipe)),
      textureId(detail::nextResourceId()) {
    // `this->recipe` is the member; the parameter of the same name has already been moved from.
    if (width < 1 || height < 1 || !this->recipe) {
        Log::error("Texture \"{}\": no recipe for a {}x{} picture; using 1x1 white", textureName, width, height);
        w = h = 1;
        this->recipe = nullptr;
        rgba.assign(channelsOf(format), 255);
    }
}

void Texture::make() const {
    const std::size_t channels = channelsOf(pixelFormat);
    const std::size_t expected = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels;
    rgba = recipe();
    if (rgba.size() != expected) {
        // The size was promised when the texture was made (uvs, the device's storage); white keeps it.
        Log::error("Texture \"{}\": its recipe made {} bytes, not a {}x{} picture; using white", textureName,
                   rgba.size(), w, h);
        rgba.assign(expected, 255);
    }
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (rgba.empty() && recipe) make();
    return rgba;
}

std::vector<std::uint8_t>& Texture::editPixels() {
    if (rgba.empty() && recipe) make();
    recipe = nullptr;  // written in place: the recipe no longer makes this picture
    return rgba;
}

void Texture::dropPixels() const {
    // Without a recipe these bytes are the only copy, so they stay.
    if (!recipe) return;
    rgba.clear();
    // clear() alone would keep the capacity, and with it the memory.
    rgba.shrink_to_fit();
}

glm::vec4 Texture::averageColor() const {
    if (haveAverage) return average;
    const std::vector<std::uint8_t>& px = pixels();
    const std::size_t channels = channelsOf(pixelFormat);
    glm::dvec4 sum(0.0);
    for (std::size_t i = 0; i + channels <= px.size(); i += channels) {
        if (channels == 1u)
            sum += glm::dvec4(255.0, 255.0, 255.0, px[i]);
        else
            sum += glm::dvec4(px[i], px[i + 1], px[i + 2], px[i + 3]);
    }
    const double count = static_cast<double>(px.size() / channels);
    // One division gives both the mean and the 0..1 range: two Alpha8 texels of 0 and 255 sum to
    // (510, 510, 510, 255), which over 510 is (1, 1, 1, 0.5).
    average = count > 0.0 ? glm::vec4(sum / (count * 255.0)) : glm::vec4(1.f);
    haveAverage = true;
    return average;
}

Texture::~Texture() {
    if (auto* listener = detail::gpuResourceListener()) listener->textureDestroyed(textureId);
}

void Texture::changed(int firstRow, int lastRow) {
    // Rows outside the picture are cut off. With a height of 8, (-2, 3) becomes 0 to 3, while (9,
    // 12) becomes 9 to 7 and leaves even the counter alone.
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, h - 1);
    if (firstRow > lastRow) return;
    ++changes;
    haveAverage = false;
    // first > last marks an empty range. Otherwise the two are joined, with the rows between them:
    // 2 to 3 and then 6 to 7 gives 2 to 7.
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
    const std::vector<std::uint8_t>& px = pixels();
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    if (pixelFormat == TextureFormat::Alpha8) return {1.f, 1.f, 1.f, px[at] / 255.f};
    const std::size_t i = at * 4u;
    return glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.f;
}

}  // namespace engine
