#pragma once

#include "engine/render/DrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Executes draw lists. The GL device draws; the null device (headless runs)
/// only counts. Everything GL lives behind this interface.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    /// Draws a frame into the screen (`screenWidth` × `screenHeight` pixels)
    /// and render textures; returns the draw calls issued.
    virtual int execute(const DrawList& list) = 0;
    /// Reads the screen (target null) or a render texture as RGBA rows, bottom
    /// row first; false when nothing can be read (null device).
    virtual bool readPixels(const RenderTexture* target, int width, int height, std::vector<std::uint8_t>& rgba) = 0;
    /// The GPU side is gone (context lost): forget every GPU object and make
    /// them again from the CPU copies on the next frame.
    virtual void contextLost() = 0;
    /// Blocks until every command issued so far has finished (timing, benches).
    virtual void finish() {}
    /// Name for log lines ("null", "OpenGL ES 3.2 Mesa ...").
    virtual std::string description() const = 0;
};

/// Draws nothing: headless runs and tests without a display.
class NullDevice final : public RenderDevice {
public:
    int execute(const DrawList& list) override { return list.drawCalls(); }
    bool readPixels(const RenderTexture*, int, int, std::vector<std::uint8_t>&) override { return false; }
    void contextLost() override {}
    std::string description() const override { return "null"; }
};

}  // namespace engine
