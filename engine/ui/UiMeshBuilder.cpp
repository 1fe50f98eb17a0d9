/*
 * Appends transformed, tinted triangles and quads to a draw list. Texture, tint and clip are state
 * that applies to the shapes added after it is set, so set them before each shape that needs them.
 * Each shape first makes sure the last batch matches that state, then pushes its vertices and
 * indices and lengthens the batch.
 */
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

// Compares with the last batch only, since joining an earlier one would change the drawing order.
// The clip rectangle counts only while clipping is on.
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
    // The batch starts at the current end of the indices, so this has to run before a shape adds
    // its own.
    b.firstIndex = static_cast<std::uint32_t>(out->indices.size());
    out->batches.push_back(b);
}

glm::u8vec4 UiMeshBuilder::finalColor(glm::vec4 c) const {
    glm::vec3 rgb = glm::vec3(c) * multiply;
    // Mixes the tinted colour with its own luminance. Pure red at saturation 0.15 has grey 0.299
    // and becomes about (0.40, 0.25, 0.25); alpha is left out of this.
    if (saturation != 1.f) {
        const float grey = glm::dot(rgb, glm::vec3(0.299f, 0.587f, 0.114f));
        rgb = glm::mix(glm::vec3(grey), rgb, saturation);
    }
    return toVertexColor(glm::vec4(rgb, c.a * alpha));
}

std::uint32_t UiMeshBuilder::push(const UiVertex& v, glm::u8vec4 color) {
    const auto index = static_cast<std::uint32_t>(out->vertices.size());
    UiVertex& w = out->vertices.emplace_back(v);
    // UI matrices are affine: only the x, y columns and the translation matter.
    w.position = glm::vec2(matrix[0]) * v.position.x + glm::vec2(matrix[1]) * v.position.y + glm::vec2(matrix[3]);
    w.color = color;
    return index;
}

void UiMeshBuilder::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, glm::vec4 color) {
    ensureBatch();
    const glm::u8vec4 k = finalColor(color);
    const std::uint32_t i = push(a, k);
    push(b, k);
    push(c, k);
    out->indices.insert(out->indices.end(), {i, i + 1, i + 2});
    out->batches.back().indexCount += 3;
}

void UiMeshBuilder::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                         glm::vec4 params, UiShade shade) {
    ensureBatch();
    const glm::u8vec4 k = finalColor(color);
    const float s = static_cast<float>(shade);
    // A placeholder: push overwrites the colour of each vertex.
    const glm::u8vec4 none(0);
    const std::uint32_t i = push({min, uvMin, none, params, s}, k);
    push({{min.x, max.y}, {uvMin.x, uvMax.y}, none, params, s}, k);
    push({max, uvMax, none, params, s}, k);
    push({{max.x, min.y}, {uvMax.x, uvMin.y}, none, params, s}, k);
    // Corners run bottom left, top left, top right, bottom right when min is the lower corner.
    // Both triangles share the diagonal, so a first quad gives 0, 1, 2 and 0, 2, 3.
    out->indices.insert(out->indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    out->batches.back().indexCount += 6;
}

}  // namespace engine
