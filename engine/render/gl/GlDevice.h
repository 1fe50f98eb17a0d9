#pragma once

// GL backend: included only by the platform shell and GL tests, never by game code.

#include "engine/render/GpuResources.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

/// Draws draw lists with OpenGL ES 3.0 (GLSL ES 3.00, one code path on
/// desktop Mesa and on phones). Needs a current context for its whole life;
/// GPU objects are made lazily from the CPU copies and remade after
/// contextLost().
class GlDevice final : public RenderDevice, public detail::GpuResourceListener {
public:
    /// Compiles the programs in the current context; check ok() after.
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// Whether every program compiled and linked.
    bool ok() const;
    int execute(const DrawList& list) override;
    bool readPixels(const RenderTexture* target, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void contextLost() override;
    void finish() override;
    /// Called after each swap: fences the frame just handed to the GPU and waits for the frame before it, so
    /// at most two frames are ever in flight (a driver that queues frames without bound, as llvmpipe does
    /// offscreen, otherwise grows by every frame it has not drawn yet).
    void frameSubmitted();
    std::string description() const override;
    /// The GL name of a render texture's colour picture (made if needed), for
    /// UI drawing; 0 when it cannot be made.
    unsigned colorTextureOf(const RenderTexture& target);
    /// The GL name of a texture's GPU copy (uploaded if needed), for UI drawing.
    unsigned textureNameOf(const Texture& texture);
    /// GPU objects currently held (meshes, textures, targets), for tests.
    int gpuObjectCount() const;

    void meshDestroyed(std::uint64_t id) override;
    void textureDestroyed(std::uint64_t id) override;
    void renderTextureDestroyed(std::uint64_t id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
