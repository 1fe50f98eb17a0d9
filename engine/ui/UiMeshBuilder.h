#pragma once

#include "engine/ui/UiDrawList.h"

#include <glm/glm.hpp>

namespace engine {

/// Appends a graphic's triangles to the frame's UI draw list. The UI walk sets
/// the object's matrix, the subtree's alpha and tint and the clip before a
/// graphic fills in its geometry in its own local space.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiDrawList& list) : out(&list) {}

    /// Texture of the next triangles (none: plain colour or analytic shapes).
    void setTexture(const Texture* texture, const RenderTexture* renderTexture = nullptr);
    /// Local-to-screen matrix of the next triangles.
    void setMatrix(const glm::mat4& m) { matrix = m; }
    const glm::mat4& currentMatrix() const { return matrix; }
    /// Alpha multiplier, colour multiplier and saturation (1 = unchanged) of the subtree.
    void setTint(float alpha, glm::vec3 multiply, float saturation);
    /// Scissor for the next triangles in screen pixels (x0, y0, x1, y1).
    void setClip(bool clipped, glm::vec4 rect);

    /// One triangle of local-space vertices (colour given in 0..1 as `color`).
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, glm::vec4 color);
    /// An axis-aligned quad in local space with uv running from uvMin to uvMax.
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
              glm::vec4 params = glm::vec4(0.f), UiShade shade = UiShade::Textured);

    UiDrawList& list() { return *out; }

private:
    void ensureBatch();
    std::uint32_t push(const UiVertex& v, glm::u8vec4 color);
    glm::u8vec4 finalColor(glm::vec4 color) const;

    UiDrawList* out;
    glm::mat4 matrix{1.f};
    const Texture* texture = nullptr;
    const RenderTexture* renderTexture = nullptr;
    bool clipped = false;
    glm::vec4 clip{0.f};
    float alpha = 1.f;
    glm::vec3 multiply{1.f};
    float saturation = 1.f;
};

}  // namespace engine
