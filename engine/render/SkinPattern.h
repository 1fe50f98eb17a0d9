#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

namespace engine::skins {

/// Which way stripes or a gradient run in texture space: Along means the
/// bands change with u (around a tube, they run along its length), Across
/// means they change with v (rings around the tube).
enum class Direction { Along, Across };

/// `count` pairs of soft-edged bands of a and b; tiles seamlessly.
TexturePtr stripes(glm::vec4 a, glm::vec4 b, int count, Direction direction, float softness = 0.08f, int size = 256);
/// A checkerboard of `columns` × `rows` cells (each even, so it tiles), softly edged.
TexturePtr checks(glm::vec4 a, glm::vec4 b, int columns, int rows, float softness = 0.06f, int size = 256);
/// A smooth gradient from a to b and back, so it tiles.
TexturePtr gradient(glm::vec4 a, glm::vec4 b, Direction direction, int size = 256);

}  // namespace engine::skins
