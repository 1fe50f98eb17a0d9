#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;

/// How the UI fragment stage turns a vertex into colour.
enum class UiShade : std::uint8_t {
    Textured = 0,   ///< colour × texture (white without one)
    Distance = 1,   ///< colour × edge of a distance field stored in the texture's alpha (glyphs, icons)
    RoundRect = 2,  ///< colour × an analytic rounded rectangle (circles and rings too)
};

/// One UI vertex in screen pixels (origin bottom left, y up).
/// For Distance, params.x widens the edge (outline, in field units) and
/// params.y softens it (shadows). For RoundRect, uv is the position relative
/// to the shape's centre and params are half width, half height, corner
/// radius and border width (0: filled).
struct UiVertex {
    glm::vec2 position{0.f};
    glm::vec2 uv{0.f};
    /// RGBA, 0..255 (a quarter of the bytes of floats: the list is rebuilt each frame).
    glm::u8vec4 color{255};
    glm::vec4 params{0.f};
    float shade = 0.f;
};

/// The byte colour of a vertex for a colour in 0..1.
inline glm::u8vec4 toVertexColor(glm::vec4 c) { return glm::u8vec4(glm::clamp(c, 0.f, 1.f) * 255.f + 0.5f); }

/// A run of indexed triangles sharing a texture and a clip rectangle.
struct UiBatch {
    const Texture* texture = nullptr;
    const RenderTexture* renderTexture = nullptr;
    /// Scissor in screen pixels (x0, y0, x1, y1, y up) when `clipped`.
    bool clipped = false;
    glm::vec4 clip{0.f};
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// The UI of one frame, drawn over the cameras' picture. Vectors keep their
/// capacity, so a steady screen rebuilds it without touching the heap.
struct UiDrawList {
    int width = 0;
    int height = 0;
    std::vector<UiVertex> vertices;
    /// Three per triangle; quads share their corners.
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

/// Draws UI draw lists; the GL backend implements it.
class UiRenderBackend {
public:
    virtual ~UiRenderBackend() = default;
    /// Draws `list` over the current screen picture.
    virtual void draw(const UiDrawList& list) = 0;
};

}  // namespace engine
