#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

#include <functional>
#include <string>

namespace engine {

/// Counts of the last rendered frame.
struct FrameStats {
    int drawCalls = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int particles = 0;
    /// Glyph quads of world text drawn (each camera counts its own).
    int glyphs = 0;
};

/// The frame renderer: gathers the enabled cameras, lights and renderers,
/// culls each camera's renderers against its frustum, batches them into
/// instanced draws and hands the list to the device. The platform shell calls
/// renderFrame() after each FrameLoop step (rendering is not a frame hook, so
/// a headless step costs nothing).
class Graphics {
public:
    /// The device draws go to; null restores the null device. Not owned.
    static void setDevice(RenderDevice* device);
    static RenderDevice& device();
    /// Renders every camera; the screen is `screenWidth` × `screenHeight` pixels.
    static void renderFrame(int screenWidth, int screenHeight);
    /// Builds the frame's draw list without drawing (tests, benches).
    static void buildDrawList(int screenWidth, int screenHeight, DrawList& out);
    /// Counts of the last renderFrame.
    static const FrameStats& lastFrameStats();
    /// Size of the screen of the last frame.
    static int screenWidth();
    static int screenHeight();
    /// Reads the last frame from the screen and writes it as a PNG; false (with
    /// an error line) when the device cannot read or the file cannot be written.
    static bool saveScreenshot(const std::string& path);
    /// Something drawn over the cameras' picture each frame (UI, debug menu),
    /// called with the screen size after the device ran the frame's draw list.
    using Overlay = std::function<void(int screenWidth, int screenHeight)>;
    /// Adds an overlay; higher `order` draws later (above). Returns an id for removeOverlay.
    static int addOverlay(int order, Overlay overlay);
    static void removeOverlay(int id);
    /// Encodes RGBA rows (bottom row first, as devices read them) into a PNG file.
    static bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace engine
