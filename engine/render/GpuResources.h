#pragma once

// Engine-internal: lets CPU-side resources tell the active device that their
// GPU copy can go. The GL device registers itself; headless runs have none.

#include <cstdint>

namespace engine::detail {

/// Receives the ids of resources that no longer exist.
class GpuResourceListener {
public:
    virtual ~GpuResourceListener() = default;
    virtual void meshDestroyed(std::uint64_t id) = 0;
    virtual void textureDestroyed(std::uint64_t id) = 0;
    virtual void renderTextureDestroyed(std::uint64_t id) = 0;
};

/// The listener of the active device, or null.
GpuResourceListener*& gpuResourceListener();
/// A fresh id for a mesh, texture or render texture.
std::uint64_t nextResourceId();

}  // namespace engine::detail
