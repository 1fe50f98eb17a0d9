/*
 * Draws a UI list in one pass over the default framebuffer: the whole vertex and index arrays are
 * uploaded, then the batches are drawn in list order from ranges of the index buffer. One program
 * covers plain quads, distance fields and rounded rectangles, chosen by a number in the vertex, so
 * a batch can mix them. The same create() makes the GL objects at construction and after a lost
 * context.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include "engine/render/gl/GlProgram.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlDevice.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine {
namespace {

// Positions are pixels with y growing upwards: x 480 on a screen 1920 wide gives 0.25 * 2 - 1 =
// -0.5. Adding 0.5 rounds the shade to the nearest whole number before int() truncates.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in float aShade;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
flat out int vShade;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vShade = int(aShade + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For half size (50, 20) and radius 5, uv (50, 0) gives q = (5, -15) and d = 5 + 0 - 5 = 0, which
// is on the edge with alpha 0.5. Inside the shape d is negative. A border of 2 remaps d so that
// only the band from -2 to 0 stays filled.
const char* const kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
flat in int vShade;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    if (vShade == 0) {
        outColor = texture(uTexture, vUv) * vColor;
        return;
    }
    float alpha;
    if (vShade == 1) {
        // Distance field: 0.5 is the edge; params.x grows the shape, params.y blurs it.
        float field = texture(uTexture, vUv).a;
        float width = max(fwidth(field) * 0.7, 1e-4) + vParams.y;
        float edge = 0.5 - vParams.x;
        alpha = smoothstep(edge - width, edge + width, field);
    } else {
        // Rounded rectangle around the origin of uv: half size, corner radius, border.
        vec2 q = abs(vUv) - vParams.xy + vParams.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
        if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
        float pixel = max(length(fwidth(vUv)) * 0.7071, 1e-4);
        alpha = clamp(0.5 - d / pixel, 0.0, 1.0);
    }
    outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

struct GlUiRenderer::Impl {
    // Not owned; draw() calls into it, so it must outlive the last draw.
    GlDevice* device = nullptr;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint screen = -1, sampler = -1;
    GLsizeiptr capacity = 0, indexCapacity = 0;

    void create() {
        program = linkProgram(kVertex, kFragment, "UI");
        if (program) {
            screen = glGetUniformLocation(program, "uScreen");
            sampler = glGetUniformLocation(program, "uTexture");
        }
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertex array records this index buffer and, through the attribute calls, the vertex
        // buffer, so both must be bound while it is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<void*>(offset));
        };
        attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
        attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
        attribute(3, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
        attribute(4, 1, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shade));
        glBindVertexArray(0);
        capacity = indexCapacity = 0;
        // Batches without a texture sample this, and multiplying by white leaves their vertex
        // colour as it is.
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps; with it, this one-level texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void destroy() {
        if (program) glDeleteProgram(program);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        glDeleteTextures(1, &white);
        program = vao = vbo = ibo = white = 0;
    }
};

GlUiRenderer::GlUiRenderer(GlDevice& device) : impl(std::make_unique<Impl>()) {
    impl->device = &device;
    impl->create();
}

GlUiRenderer::~GlUiRenderer() { impl->destroy(); }

bool GlUiRenderer::ok() const { return impl->program != 0; }

void GlUiRenderer::contextLost() {
    // The old names died with the old context; make new ones without deleting.
    impl->program = impl->vao = impl->vbo = impl->ibo = impl->white = 0;
    impl->create();
}

void GlUiRenderer::draw(const UiDrawList& list) {
    Impl& d = *impl;
    if (!d.program || list.vertices.empty() || list.width <= 0 || list.height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that an opaque target stays opaque: source 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.program);
    glUniform2f(d.screen, static_cast<float>(list.width), static_cast<float>(list.height));
    glUniform1i(d.sampler, 0);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    const auto bytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex));
    // Doubling leaves room to grow: 3000 bytes reserve 6000, so later lists up to that size keep
    // the same allocation size.
    if (bytes > d.capacity) d.capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, d.capacity, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.vertices.data());
    const auto indexBytes = static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t));
    if (indexBytes > d.indexCapacity) d.indexCapacity = indexBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, d.indexCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, list.indices.data());
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        GLuint texture = d.white;
        if (b.renderTexture)
            texture = d.device->colorTextureOf(*b.renderTexture);
        else if (b.texture)
            texture = d.device->textureNameOf(*b.texture);
        if (texture == 0) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        if (b.clipped) {
            // clip holds two corners. The lower one is rounded down and the upper one up, so a
            // clip from 10.4 to 20.2 covers pixels 10 to 20: x0 = 10 and w = 21 - 10 = 11.
            const int x0 = static_cast<int>(b.clip.x), y0 = static_cast<int>(b.clip.y);
            const int w = static_cast<int>(b.clip.z + 0.999f) - x0, h = static_cast<int>(b.clip.w + 0.999f) - y0;
            // glScissor rejects negative sizes, which would leave the previous rectangle in force.
            if (w <= 0 || h <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // firstIndex counts indices, while GL wants a byte offset into the bound index buffer, so
        // 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
