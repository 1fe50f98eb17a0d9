#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

/// One texture shared by every font's glyphs, the icon set and a white block,
/// so text, icons, shapes and plain colours draw in one batch. Texels hold a
/// distance field in alpha (white colour), one channel. Space is handed out once and kept
/// for the process. Texels are written into the one texture in place; the rows
/// written go to the GPU before its next draw, so a glyph made while a frame is
/// built shows in that frame.
class UiAtlas {
public:
    static constexpr int kWidth = 2048;
    static constexpr int kHeight = 1024;

    /// Reserves a `width` × `height` block; false (nothing reserved) when full.
    static bool allocate(int width, int height, glm::ivec2& origin);
    /// Writes one texel's alpha (row 0 is the bottom, as in textures).
    static void set(int x, int y, std::uint8_t alpha);
    /// The atlas texture (the same one for the whole process).
    static const TexturePtr& texture();
    /// A uv inside the white block, for plain colours.
    static glm::vec2 whiteUv();
    /// Uv rectangle of a block.
    static glm::vec4 uvOf(glm::ivec2 origin, glm::ivec2 size);
};

}  // namespace engine
