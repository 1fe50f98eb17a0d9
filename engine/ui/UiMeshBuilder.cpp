#include "engine/ui/UiMeshBuilder.h"

namespace engine {

void UiMeshBuilder::setTexture(const Texture* t, const RenderTexture* rt) {
    texture = t;
    renderTexture = rt;
}

void UiMeshBuilder::setTint(float a, glm::vec3 m, float s) {
    alpha = a;
    multiply = m;
    saturation = s;
}

void UiMeshBuilder::setClip(bool c, glm::vec4 rect) {
    clipped = c;
    clip = rect;
}

void UiMeshBuilder::ensureBatch() {
    if (!out->batches.empty()) {
        const UiBatch& b = out->batches.back();
        if (b.texture == texture && b.renderTexture == renderTexture && b.clipped == clipped &&
            (!clipped || b.clip == clip))
            return;
    }
    UiBatch b;
    b.texture = texture;
    b.renderTexture = renderTexture;
    b.clipped = clipped;
    b.clip = clip;
    b.firstVertex = static_cast<std::uint32_t>(out->vertices.size());
    out->batches.push_back(b);
}

void UiMeshBuilder::push(const UiVertex& v) {
    UiVertex w = v;
    // UI matrices are affine: only the x, y columns and the translation matter.
    w.position = glm::vec2(matrix[0]) * v.position.x + glm::vec2(matrix[1]) * v.position.y + glm::vec2(matrix[3]);
    glm::vec3 rgb = glm::vec3(v.color) * multiply;
    if (saturation != 1.f) {
        const float grey = glm::dot(rgb, glm::vec3(0.299f, 0.587f, 0.114f));
        rgb = glm::mix(glm::vec3(grey), rgb, saturation);
    }
    w.color = glm::vec4(rgb, v.color.a * alpha);
    out->vertices.push_back(w);
}

void UiMeshBuilder::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    ensureBatch();
    push(a);
    push(b);
    push(c);
    out->batches.back().vertexCount += 3;
}

void UiMeshBuilder::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                         glm::vec4 params, UiShade shade) {
    const float s = static_cast<float>(shade);
    const UiVertex a{min, uvMin, color, params, s};
    const UiVertex b{{min.x, max.y}, {uvMin.x, uvMax.y}, color, params, s};
    const UiVertex c{max, uvMax, color, params, s};
    const UiVertex d{{max.x, min.y}, {uvMax.x, uvMin.y}, color, params, s};
    triangle(a, b, c);
    triangle(a, c, d);
}

}  // namespace engine
