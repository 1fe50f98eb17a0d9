#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// Per-instance data of a batched draw.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
};

/// Everything of a material that must match for renderers to share a draw.
struct DrawState {
    ShaderKind shader = ShaderKind::Lit;
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool fog = true;
    float specular = 0.f;
    float glossiness = 1.f;
    float rim = 0.f;
    float emission = 0.f;
    glm::vec4 uvTransform{1.f, 1.f, 0.f, 0.f};

    friend bool operator==(const DrawState&, const DrawState&) = default;
};

/// One instanced draw: `instanceCount` copies of a mesh.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    DrawState state;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

/// A vertex of particles and trails (built on the CPU every frame).
struct DynamicVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

/// How the dynamic shader shapes a quad's alpha.
enum class DynamicShape {
    Ribbon,    ///< soft across its width (trails)
    RoundDot,  ///< soft round dot (particles)
    Square,    ///< hard-edged square (debris)
};

/// One draw of dynamic triangles (particles or a trail ribbon).
struct DynamicBatch {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    BlendMode blend = BlendMode::Transparent;
    DynamicShape shape = DynamicShape::RoundDot;
};

/// A vertex of world text: a corner of a distance-field glyph quad, placed for one camera.
struct GlyphVertex {
    glm::vec3 position;
    glm::vec2 uv;
    /// Fill and outline colours, RGBA 0..255.
    glm::u8vec4 color;
    glm::u8vec4 outlineColor;
    /// Outline width and extra edge softness, in field units (0.5 is the glyph's edge).
    glm::vec2 params;
};

/// One draw of glyph quads sharing a texture, fog and depth test, placed among the pass's transparent mesh
/// batches by distance: it is drawn just before mesh batch `beforeBatch` (an index into DrawList::batches;
/// the pass's end draws it after all of them). Batches without depth test come last, after the particles
/// and trails, with `beforeBatch` kOverTheWorld.
struct GlyphBatch {
    static constexpr std::uint32_t kOverTheWorld = 0xFFFFFFFFu;

    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    const Texture* texture = nullptr;
    bool fog = true;
    bool depthTest = true;
    std::uint32_t beforeBatch = 0;
};

/// What one camera draws.
struct CameraPass {
    const RenderTexture* target = nullptr;
    int width = 0;
    int height = 0;
    ClearMode clearMode = ClearMode::Color;
    glm::vec4 clearColor{0.f};
    glm::mat4 viewProjection{1.f};
    glm::vec3 cameraPosition{0.f};
    glm::vec3 lightDirection{0.f, -1.f, 0.f};
    glm::vec3 lightColor{0.f};
    glm::vec3 ambient{1.f};
    glm::vec3 fogColor{0.f};
    glm::vec2 fogRange{1e9f, 2e9f};
    /// Opaque mesh batches, then transparent ones back to front.
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
    std::uint32_t firstDynamic = 0;
    std::uint32_t dynamicCount = 0;
    /// Glyph batches, back to front, interleaved with the transparent mesh batches.
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
};

/// A whole frame, made by Graphics and executed by a device. Its vectors keep
/// their capacity from frame to frame.
struct DrawList {
    std::vector<CameraPass> passes;
    std::vector<MeshBatch> batches;
    std::vector<InstanceData> instances;
    std::vector<DynamicBatch> dynamicBatches;
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<GlyphBatch> glyphBatches;
    std::vector<GlyphVertex> glyphVertices;

    /// Draw calls the list needs (mesh, dynamic and glyph batches).
    int drawCalls() const { return static_cast<int>(batches.size() + dynamicBatches.size() + glyphBatches.size()); }
    void clear() {
        passes.clear();
        batches.clear();
        instances.clear();
        dynamicBatches.clear();
        dynamicVertices.clear();
        glyphBatches.clear();
        glyphVertices.clear();
    }
};

}  // namespace engine
