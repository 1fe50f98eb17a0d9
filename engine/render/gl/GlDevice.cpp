/*
 * Replays a DrawList through OpenGL ES 3 and keeps GPU copies of the meshes, textures and render
 * targets it uses. execute() first uploads the frame's instances, dynamic vertices and glyph
 * vertices into three stream buffers, then walks the passes: mesh batches with world text slotted
 * between them, then dynamic batches, then text over the world. The copies sit in Impl in maps
 * keyed by resource id; meshFor, textureFor and targetFor make one at first use and refresh it
 * when the resource's version differs, and meshDestroyed and its siblings free it. The constructor
 * and contextLost() both build through createAll(). The GL calls need the device's context current
 * on the calling thread.
 */
#include "engine/render/gl/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// WebGL 2, OpenGL ES 3.0 in a browser, leaves out two of its parts: texture swizzles and waits on fences.
#ifdef __EMSCRIPTEN__
constexpr bool kCanSwizzle = false;
constexpr bool kCanWaitForFences = false;
#else
constexpr bool kCanSwizzle = true;
constexpr bool kCanWaitForFences = true;
#endif

// A linked program with its uniform locations, one layout for all four shader pairs. A uniform
// that a shader does not use keeps location -1, which GL ignores when it is set, so shared code
// can set them all without asking which program it has.
struct Program {
    GLuint id = 0;
    GLint viewProjection = -1, uvTransform = -1, texture = -1, hasTexture = -1, camera = -1, lightDirection = -1,
          lightColor = -1, ambient = -1, fogColor = -1, fogRange = -1, fog = -1, surface = -1, shape = -1,
          additive = -1;

    // Looks the locations up once, since they stay fixed for as long as the program is linked. On
    // failure id stays 0 and the locations stay -1.
    bool link(const char* vertex, const char* fragment) {
        id = linkProgram(vertex, fragment, "mesh");
        if (id == 0) return false;
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        uvTransform = glGetUniformLocation(id, "uUvTransform");
        texture = glGetUniformLocation(id, "uTexture");
        hasTexture = glGetUniformLocation(id, "uHasTexture");
        camera = glGetUniformLocation(id, "uCamera");
        lightDirection = glGetUniformLocation(id, "uLightDirection");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fogRange = glGetUniformLocation(id, "uFogRange");
        fog = glGetUniformLocation(id, "uFog");
        surface = glGetUniformLocation(id, "uSurface");
        shape = glGetUniformLocation(id, "uShape");
        additive = glGetUniformLocation(id, "uAdditive");
        return true;
    }
};

// The GPU copy of one Mesh. `version` is the Mesh version last uploaded and `indexCount` belongs
// to that same upload, so the two must change together.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
};

// The framebuffer, colour texture and depth buffer behind one RenderTexture. RenderTexture
// versions start at 1, so the 0 here marks an entry that has not been built. An `fbo` of 0 with a
// matching version means the build failed.
struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    std::uint32_t version = 0;
};

// Sets blending and depth writes together. Blended draws leave the depth buffer alone so that they
// do not hide what is drawn behind them later. Alpha has its own factors because a render texture
// keeps it: additive leaves the target's alpha as it was, while transparent adds up coverage, so
// 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 = 0.75.
void setBlend(BlendMode blend) {
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// All GL names the device owns. They are valid only in the context that made them, which is why
// there are two ways out: deleteAll() while that context lives, forgetAll() once it is gone.
struct GlDevice::Impl {
    Program lit, unlit, dynamic, glyph;
    bool programsOk = false;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    // Texture versions start at 0, the same as `version` here, so it is `name` being 0 that tells
    // a texture not yet uploaded.
    struct GpuTexture {
        GLuint name = 0;
        std::uint32_t version = 0;
    };
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
    // One buffer shared by the instance attributes of all meshes; its capacity is in bytes and
    // grows but does not shrink.
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint dynamicVao = 0, dynamicBuffer = 0;
    GLsizeiptr dynamicCapacity = 0;
    GLuint glyphVao = 0, glyphBuffer = 0;
    GLsizeiptr glyphCapacity = 0;
    // Two halves of the mipmap levels being averaged (kept, so uploads allocate only when pictures grow).
    std::vector<std::uint8_t> mipScratch[2];
    // One-byte pictures widened to white texels with that alpha, where the context cannot swizzle (WebGL 2).
    std::vector<std::uint8_t> alphaScratch;
    // Fences of the last two submitted frames, oldest first.
    GLsync inFlight[2] = {nullptr, nullptr};

    // Builds the programs and stream buffers in the current context, assuming the old names are
    // already deleted or forgotten; it would overwrite them otherwise.
    void createAll() {
        // The chain stops at the first program that fails and leaves the rest at id 0. One failure
        // is enough to make execute() draw nothing.
        programsOk = lit.link(glsl::meshVertex, glsl::litFragment) &&
                     unlit.link(glsl::meshVertex, glsl::unlitFragment) &&
                     dynamic.link(glsl::dynamicVertex, glsl::dynamicFragment) &&
                     glyph.link(glsl::glyphVertex, glsl::glyphFragment);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &dynamicVao);
        glGenBuffers(1, &dynamicBuffer);
        glBindVertexArray(dynamicVao);
        // glVertexAttribPointer records the buffer bound at that moment in the vertex array. Later
        // glBufferData calls replace the storage but keep the buffer's name, so these pointers
        // hold for every frame and drawing only has to bind the array.
        glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
        // Locations 0, 1 and 2 must agree with the inputs of the dynamic vertex shader, as must
        // those of the glyph and mesh arrays with theirs.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
        glBindVertexArray(0);
        createGlyphArrays();
        // The new buffers have no storage yet. Zero capacities make execute() allocate before its
        // first write; a value kept from a lost context would let it write into a buffer too small
        // for the data.
        instanceCapacity = 0;
        dynamicCapacity = 0;
        glyphCapacity = 0;
    }

    // Describes GlyphVertex to GL in the same way as the dynamic vertices, with the attribute
    // setup in a local helper because the types differ.
    void createGlyphArrays() {
        glGenVertexArrays(1, &glyphVao);
        glGenBuffers(1, &glyphBuffer);
        glBindVertexArray(glyphVao);
        glBindBuffer(GL_ARRAY_BUFFER, glyphBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(GlyphVertex));
        auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(GlyphVertex, position));
        attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(GlyphVertex, uv));
        // Colours travel as four bytes and are normalised on the way in, so the shader sees 255 as
        // 1.0 and 51 as 0.2.
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GlyphVertex, color));
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GlyphVertex, outlineColor));
        attribute(4, 2, GL_FLOAT, GL_FALSE, offsetof(GlyphVertex, params));
        glBindVertexArray(0);
    }

    // Drops every name without a GL call, as a lost context needs. Capacities are left to
    // createAll(), and the scratch buffers stay because they are plain CPU memory.
    void forgetAll() {
        inFlight[0] = inFlight[1] = nullptr;
        meshes.clear();
        textures.clear();
        targets.clear();
        // A fresh Program also puts the uniform locations back to -1, since locations belong to
        // the program they were read from.
        lit = unlit = dynamic = glyph = Program{};
        instanceBuffer = dynamicVao = dynamicBuffer = glyphVao = glyphBuffer = 0;
        programsOk = false;
    }

    // Frees everything while the context is still current. The glDelete calls skip names that are
    // 0, so objects that were not made need no test. Ending in forgetAll() keeps the deleted names
    // from being used again.
    void deleteAll() {
        for (GLsync& fence : inFlight)
            if (fence) glDeleteSync(fence);
        for (auto& [id, m] : meshes) deleteMesh(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
        for (auto& [id, t] : targets) deleteTarget(t);
        for (Program* p : {&lit, &unlit, &dynamic, &glyph})
            if (p->id) glDeleteProgram(p->id);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &dynamicBuffer);
        glDeleteVertexArrays(1, &dynamicVao);
        glDeleteBuffers(1, &glyphBuffer);
        glDeleteVertexArrays(1, &glyphVao);
        forgetAll();
    }

    static void deleteMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    static void deleteTarget(GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }

    // Returns the mesh's GPU copy, uploading it when it is new or its version has moved on. The
    // reference points into the map and stays valid when other meshes are added, until this entry
    // is erased.
    GpuMesh& meshFor(const Mesh& mesh) {
        GpuMesh& m = meshes[mesh.id()];
        if (m.version == mesh.version()) return m;
        // A changed mesh keeps its names and only gets new storage, so the vertex array is
        // generated once per entry.
        if (m.vao == 0) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
        }
        // The vertex array has to be bound first: the index buffer binding and the attribute setup
        // below are stored in it. That is why a draw needs no index buffer bind of its own.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Instance attributes come from the shared instance buffer; their
        // offsets are set per batch.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Locations 3 to 6 take the four columns of the model matrix and 7 the colour. A divisor
        // of 1 moves them on once per instance instead of once per vertex.
        for (GLuint a = 3; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // Unbinding keeps a later index buffer bind from landing in this mesh's vertex array.
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(mesh.indices().size());
        m.version = mesh.version();
        return m;
    }

    // The texels of a one-byte picture as white RGBA with that alpha, in the kept scratch buffer.
    const std::uint8_t* widenAlpha(const std::uint8_t* alpha, std::size_t count) {
        // The result stays valid only until the next call, which reuses the buffer. An alpha of
        // 128 becomes 255, 255, 255, 128.
        alphaScratch.resize(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* texel = &alphaScratch[i * 4];
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = alpha[i];
        }
        return alphaScratch.data();
    }

    // Returns the GL name for a texture, bringing the copy up to date first: unchanged gives the
    // name at once, changed in place sends new texels under the same name, and new creates and
    // fills it. An upload binds the texture to the active unit, so callers that care must select
    // the unit beforehand and bind afterwards.
    GLuint textureFor(const Texture& texture) {
        GpuTexture& gpu = textures[texture.id()];
        GLuint& t = gpu.name;
        if (t != 0 && gpu.version == texture.version()) return t;
        if (t != 0) {
            // Changed in place since the upload (glyphs added to the UI atlas): only the changed rows go again.
            const glm::ivec2 rows = texture.takeChangedRows();
            gpu.version = texture.version();
            // The version moved but no rows are waiting, so there is nothing to send. An empty
            // range is (1, 0).
            if (rows.x > rows.y) return t;
            glBindTexture(GL_TEXTURE_2D, t);
            // Rows are tightly packed. With GL's default alignment of 4, a one-byte picture 5
            // texels wide would be read as 8 bytes a row and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (texture.format() == TextureFormat::Alpha8) {
                const std::size_t rowBytes = static_cast<std::size_t>(texture.width());
                // Row range is inclusive. With a width of 256 and rows 10 to 14, the upload starts
                // 2560 bytes in and is 14 - 10 + 1 = 5 rows high.
                const std::uint8_t* first = texture.pixels().data() + rowBytes * static_cast<std::size_t>(rows.x);
                const int height = rows.y - rows.x + 1;
                if (kCanSwizzle)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.x, texture.width(), height, GL_RED, GL_UNSIGNED_BYTE,
                                    first);
                else
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.x, texture.width(), height, GL_RGBA, GL_UNSIGNED_BYTE,
                                    widenAlpha(first, rowBytes * static_cast<std::size_t>(height)));
            } else {
                uploadWithMipmaps(texture);  // every level follows the changed picture
            }
            return t;
        }
        // Taking the pending rows along with the version keeps the next call from sending rows
        // that this full upload already holds.
        gpu.version = texture.version();
        (void)texture.takeChangedRows();  // the whole picture goes now
        const std::string phaseName =
            Trace::enabled() ? fmt::format("gl texture {} {}x{}", texture.name(), texture.width(), texture.height())
                             : std::string();
        TracePhase phase(phaseName);
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (texture.format() == TextureFormat::Alpha8) {
            // One byte a texel, read as white with that alpha, so shaders sample it as they would RGBA.
            if (kCanSwizzle) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                             texture.pixels().data());
                // The single stored channel is red. The swizzle hands it to the shader as alpha
                // and fills the colour channels with one.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, widenAlpha(texture.pixels().data(), texture.pixels().size()));
            }
            // GL's default minifying filter expects mipmaps. This texture has only level 0, so
            // without this line it would count as incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        } else {
            uploadWithMipmaps(texture);
            // Needs every level down to 1 × 1, which uploadWithMipmaps has just supplied.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        texture.dropPixels();  // a picture from a recipe is made again if the context is lost
        return t;
    }

    // The levels are averaged here rather than by glGenerateMipmap, which a software driver runs as a draw
    // with a program of its own that it compiles first: a tenth of a second at start-up for a small picture.
    void uploadWithMipmaps(const Texture& texture) {
        // Uploads level 0, then halves the picture until both sides are 1; a 256 × 256 picture
        // gets levels 1 to 8. Each level is averaged from the one before it, not from the
        // original. Expects the texture to be bound and the unpack alignment to be 1.
        int w = texture.width(), h = texture.height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
        const std::uint8_t* source = texture.pixels().data();
        for (int level = 1; w > 1 || h > 1; ++level) {
            // A side that has reached 1 stays there while the other goes on halving: 4 × 1 gives 2
            // × 1, then 1 × 1. Odd sides round down, so the last column of a picture 5 wide does
            // not enter level 1.
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            // The two buffers take turns, because `source` still points into the one filled for
            // the previous level. Level 1 writes buffer 1, level 2 reads it and writes buffer 0,
            // level 3 goes back to buffer 1.
            std::vector<std::uint8_t>& to = mipScratch[level % 2];
            to.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4u);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        const auto at = [&](int sx, int sy) {
                            // The clamp matters once a side is 1: the second sample would lie
                            // outside, so the only row or column is counted twice.
                            sx = std::min(sx, w - 1);
                            sy = std::min(sy, h - 1);
                            return static_cast<int>(source[(static_cast<std::size_t>(sy) * w + sx) * 4u + c]);
                        };
                        const int sum =
                            at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                        // Adding 2 rounds to nearest. Values 10, 11, 11, 11 sum to 43 and give 45
                        // / 4 = 11, where plain division would give 10 and darken the picture a
                        // little at each level.
                        to[(static_cast<std::size_t>(y) * nw + x) * 4u + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                    }
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, to.data());
            source = to.data();
            w = nw;
            h = nh;
        }
    }

    // Returns the target's framebuffer set, rebuilt when the size version has changed, or null
    // when GL cannot render into it. A build leaves framebuffer 0 bound, so the caller has to bind
    // the result itself.
    GpuTarget* targetFor(const RenderTexture& target) {
        GpuTarget& t = targets[target.id()];
        if (t.version == target.version()) return t.fbo ? &t : nullptr;
        if (t.fbo) deleteTarget(t);
        t = GpuTarget{};
        // Recorded before the outcome is known. A target that fails is logged once and then
        // skipped by the test above until it is resized, not retried every frame.
        t.version = target.version();
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering at the border from mixing in texels from the opposite
        // edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("GL: render texture \"{}\" ({}x{}) is incomplete (status 0x{:x}); its camera draws nothing",
                       target.name(), target.width(), target.height(), status);
            deleteTarget(t);
            t.fbo = 0;
            return nullptr;
        }
        return &t;
    }

    // Sends what is constant for a whole pass. The program must be in use already, since glUniform
    // calls go to the current one. The sampler is set to unit 0, which is where the draws bind
    // their texture.
    void frameUniforms(const Program& p, const CameraPass& pass) {
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &pass.viewProjection[0][0]);
        glUniform3fv(p.camera, 1, &pass.cameraPosition[0]);
        glUniform3fv(p.lightDirection, 1, &pass.lightDirection[0]);
        glUniform3fv(p.lightColor, 1, &pass.lightColor[0]);
        glUniform3fv(p.ambient, 1, &pass.ambient[0]);
        glUniform3fv(p.fogColor, 1, &pass.fogColor[0]);
        glUniform2fv(p.fogRange, 1, &pass.fogRange[0]);
        glUniform1i(p.texture, 0);
    }

    // World text: blended over what is drawn, depth-tested against it (unless it goes over the world)
    // without writing depth, both sides.
    void drawGlyphs(const GlyphBatch& batch, const CameraPass& pass) {
        if (!batch.depthTest) glDisable(GL_DEPTH_TEST);
        glUseProgram(glyph.id);
        frameUniforms(glyph, pass);
        glUniform1f(glyph.fog, batch.fog ? 1.f : 0.f);
        glDisable(GL_CULL_FACE);
        setBlend(BlendMode::Transparent);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.texture ? textureFor(*batch.texture) : 0);
        glBindVertexArray(glyphVao);
        // firstVertex counts from the start of the frame's glyph buffer, which holds the text of
        // all passes.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
        // The rest of the pass relies on the depth test being on, so it is restored here. Program,
        // culling and blending are left changed, and the mesh loop sets them again.
        if (!batch.depthTest) glEnable(GL_DEPTH_TEST);
    }
};

GlDevice::GlDevice() : impl(std::make_unique<Impl>()) {
    impl->createAll();
    // Registers for the news that a mesh, texture or render texture has been destroyed, so that
    // its GPU copy goes too.
    detail::gpuResourceListener() = this;
    if (impl->programsOk) Log::info("GL device: {}", description());
}

GlDevice::~GlDevice() {
    // Clears the registration only if it is still this device's, so that a device created later
    // keeps its own.
    if (detail::gpuResourceListener() == this) detail::gpuResourceListener() = nullptr;
    impl->deleteAll();
}

bool GlDevice::ok() const { return impl->programsOk; }

std::string GlDevice::description() const {
    // glGetString can return null, for instance without a current context, so both strings have a
    // fallback.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("{} ({})", version ? version : "?", renderer ? renderer : "?");
}

// Draws all passes in list order and returns the number of draw calls issued, 0 when a program
// failed to link. Passes whose target cannot be built add nothing to the count.
int GlDevice::execute(const DrawList& list) {
    Impl& d = *impl;
    if (!d.programsOk) return 0;
    int calls = 0;
    // One upload of every instance and dynamic vertex of the frame.
    const auto instanceBytes = static_cast<GLsizeiptr>(list.instances.size() * sizeof(InstanceData));
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
    if (instanceBytes > d.instanceCapacity) {
        // Twice the need leaves room to grow. If a frame needs 1000 bytes the buffer gets 2000,
        // and a later frame of 1800 fits without a larger allocation.
        d.instanceCapacity = instanceBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, d.instanceCapacity, nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, d.instanceCapacity, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
    }
    if (instanceBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, instanceBytes, list.instances.data());
    const auto dynamicBytes = static_cast<GLsizeiptr>(list.dynamicVertices.size() * sizeof(DynamicVertex));
    glBindBuffer(GL_ARRAY_BUFFER, d.dynamicBuffer);
    if (dynamicBytes > d.dynamicCapacity) d.dynamicCapacity = dynamicBytes * 2;
    // Allocating again at the same size gives the driver fresh storage, so writing does not have
    // to wait for draws still reading last frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, d.dynamicCapacity, nullptr, GL_STREAM_DRAW);
    if (dynamicBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, dynamicBytes, list.dynamicVertices.data());
    const auto glyphBytes = static_cast<GLsizeiptr>(list.glyphVertices.size() * sizeof(GlyphVertex));
    glBindBuffer(GL_ARRAY_BUFFER, d.glyphBuffer);
    if (glyphBytes > d.glyphCapacity) d.glyphCapacity = glyphBytes * 2;
    glBufferData(GL_ARRAY_BUFFER, d.glyphCapacity, nullptr, GL_STREAM_DRAW);
    if (glyphBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, glyphBytes, list.glyphVertices.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // left-handed world: clockwise on screen faces the viewer
    for (const CameraPass& pass : list.passes) {
        if (pass.target) {
            // Has to come before the framebuffer bind, because building a target binds framebuffer
            // 0 on its way out.
            GpuTarget* t = d.targetFor(*pass.target);
            if (!t) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        glViewport(0, 0, pass.width, pass.height);
        // glClear obeys the depth mask, and a blended draw in the pass before may have turned it
        // off. Without this line the depth clear would do nothing.
        glDepthMask(GL_TRUE);
        if (pass.clearMode == ClearMode::Color) {
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clearMode == ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // Starts empty in each pass, so the first batch sends that pass's camera, light and fog
        // even when the program is the one used last.
        const Program* current = nullptr;
        std::uint32_t glyph = pass.firstGlyph;
        const std::uint32_t glyphEnd = pass.firstGlyph + pass.glyphCount;
        // Glyph batches due before mesh batch `b` (all that are left, at the pass's end).
        const auto glyphsBefore = [&](std::uint32_t b) {
            // The cursor only moves forward, so a pass's glyph batches must be sorted by
            // beforeBatch, which counts batches over the whole list. With mesh batches 10 to 12
            // and text at 10, 12 and 13, the first is drawn before batch 10, the second before
            // batch 12 and the third after the loop.
            for (; glyph < glyphEnd && list.glyphBatches[glyph].beforeBatch <= b; ++glyph) {
                d.drawGlyphs(list.glyphBatches[glyph], pass);
                // Text switched the program, so the next mesh batch must select its own again.
                current = nullptr;
                ++calls;
            }
        };
        for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            glyphsBefore(b);
            const MeshBatch& batch = list.batches[b];
            const Program& p = batch.state.shader == ShaderKind::Lit ? d.lit : d.unlit;
            if (&p != current) {
                glUseProgram(p.id);
                d.frameUniforms(p, pass);
                current = &p;
            }
            const DrawState& s = batch.state;
            glUniform4fv(p.uvTransform, 1, &s.uvTransform[0]);
            glUniform1f(p.fog, s.fog ? 1.f : 0.f);
            // Packed in the order the shader reads it: specular, glossiness, rim, emission.
            // Glossiness is held at 1 or more.
            const glm::vec4 surface(s.specular, std::max(s.glossiness, 1.f), s.rim, s.emission);
            glUniform4fv(p.surface, 1, &surface[0]);
            glActiveTexture(GL_TEXTURE0);
            if (s.texture) {
                glBindTexture(GL_TEXTURE_2D, d.textureFor(*s.texture));
                glUniform1f(p.hasTexture, 1.f);
            } else {
                glBindTexture(GL_TEXTURE_2D, 0);
                glUniform1f(p.hasTexture, 0.f);
            }
            if (s.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            setBlend(s.blend);
            // An upload in here unbinds the vertex array and changes the array buffer, so both are
            // bound after it.
            GpuMesh& m = d.meshFor(*batch.mesh);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
            const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
            // OpenGL ES 3.0 has no draw call that starts at a given instance, so the attribute
            // pointers are moved to the batch's first one instead. A matrix column is 16 bytes, so
            // column 2 lies 32 bytes into the model matrix.
            const std::size_t base = batch.firstInstance * sizeof(InstanceData);
            for (GLuint col = 0; col < 4; ++col)
                glVertexAttribPointer(
                    3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>(base + offsetof(InstanceData, model) + col * sizeof(glm::vec4)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instanceCount));
            ++calls;
        }
        // Text due after the last mesh batch goes here, ahead of the dynamic batches. Text marked
        // as over the world stays waiting until they are drawn.
        glyphsBefore(pass.firstBatch + pass.batchCount);
        if (pass.dynamicCount > 0) {
            glUseProgram(d.dynamic.id);
            d.frameUniforms(d.dynamic, pass);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(d.dynamicVao);
            // One program and vertex array serve all dynamic batches, so only blending and the two
            // uniforms change between draws.
            for (std::uint32_t k = pass.firstDynamic; k < pass.firstDynamic + pass.dynamicCount; ++k) {
                const DynamicBatch& batch = list.dynamicBatches[k];
                setBlend(batch.blend);
                glUniform1f(d.dynamic.shape, static_cast<float>(batch.shape));
                glUniform1f(d.dynamic.additive, batch.blend == BlendMode::Additive ? 1.f : 0.f);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                             static_cast<GLsizei>(batch.vertexCount));
                ++calls;
            }
        }
        glyphsBefore(GlyphBatch::kOverTheWorld);  // text over the world, after its particles and trails
        glBindVertexArray(0);
    }
    // Leaves depth writes on, blending off and the screen bound for whatever draws next in this
    // context.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return calls;
}

// Reads from the lower left corner. False means an empty size, a target that cannot be built or a
// GL error during the read. In the first two cases `rgba` is left untouched; after a GL error it
// has been resized but its contents do not count.
bool GlDevice::readPixels(const RenderTexture* target, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    // Errors left by other GL users of the context (the debug menu's backend) are not this read's.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (target) {
        GpuTarget* t = impl->targetFor(*target);
        if (!t) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void GlDevice::contextLost() {
    // The old names died with their context: forget them without deleting,
    // then build programs and buffers in the new one; meshes, textures and
    // targets follow lazily at their next use.
    impl->forgetAll();
    impl->createAll();
    Log::info("GL device: context rebuilt ({})", impl->programsOk ? "ok" : "programs failed");
}

void GlDevice::finish() { glFinish(); }

// Call once after each frame's commands. Keeps at most two frames queued: the first call stores
// F1, the second F2, and the third waits for F1 before it stores F3 beside F2. The flush bit makes
// sure the fence has reached the GPU, as the wait might otherwise not end.
void GlDevice::frameSubmitted() {
    GLsync(&fences)[2] = impl->inFlight;
    if (fences[0]) {
        // The frame before last must be done before a third is queued behind it. A page cannot wait (WebGL 2
        // allows no timeout): the browser's animation frames pace it instead, and the fence only ends.
        if (kCanWaitForFences) glClientWaitSync(fences[0], GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(fences[0]);
    }
    fences[0] = fences[1];
    fences[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Gives 0 when the target cannot be built. A resize replaces the texture, so ask again for each
// use and do not keep the name.
unsigned GlDevice::colorTextureOf(const RenderTexture& target) {
    GpuTarget* t = impl->targetFor(target);
    return t ? t->color : 0u;
}

// Uploads the texture first if needed. The name survives changes made in place, but not a lost
// context.
unsigned GlDevice::textureNameOf(const Texture& texture) { return impl->textureFor(texture); }

// Counts cached resources, not GL names: a mesh is one although it has three. Programs and stream
// buffers are left out.
int GlDevice::gpuObjectCount() const {
    return static_cast<int>(impl->meshes.size() + impl->textures.size() + impl->targets.size());
}

// An id that is not in the map belongs to a mesh that was not drawn since the context was made, so
// there is nothing to free. The two callbacks below work the same way.
void GlDevice::meshDestroyed(std::uint64_t id) {
    auto it = impl->meshes.find(id);
    if (it == impl->meshes.end()) return;
    Impl::deleteMesh(it->second);
    impl->meshes.erase(it);
}

void GlDevice::textureDestroyed(std::uint64_t id) {
    auto it = impl->textures.find(id);
    if (it == impl->textures.end()) return;
    glDeleteTextures(1, &it->second.name);
    impl->textures.erase(it);
}

void GlDevice::renderTextureDestroyed(std::uint64_t id) {
    auto it = impl->targets.find(id);
    if (it == impl->targets.end()) return;
    // The names live in the map entry, so they are deleted before it is erased.
    Impl::deleteTarget(it->second);
    impl->targets.erase(it);
}

}  // namespace engine
