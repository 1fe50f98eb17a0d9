#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A picture a camera renders into (colour + depth); a UI image can show it.
/// The GPU side is made by the device on first use and remade after a lost
/// context. Sampling follows GL: v = 0 is the bottom row.
class RenderTexture {
public:
    /// A target of `width` × `height` pixels (each clamped to 1..4096).
    RenderTexture(std::string name, int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const std::string& name() const { return targetName; }
    int width() const { return w; }
    int height() const { return h; }
    /// Changes the size; the GPU side follows at the next render.
    void resize(int width, int height);
    /// Device key and a counter that changes with the size.
    std::uint64_t id() const { return targetId; }
    std::uint32_t version() const { return targetVersion; }

private:
    std::string targetName;
    int w = 1;
    int h = 1;
    std::uint64_t targetId;
    std::uint32_t targetVersion = 1;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
