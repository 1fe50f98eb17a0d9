#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// An SDL window with a GL ES 3 context on SDL's offscreen video driver (Mesa llvmpipe, no display server),
/// for tests that draw and read back pixels. `open` says why when there is no such context on this machine.
class OffscreenGl {
public:
    OffscreenGl() = default;
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    /// Makes a `width` × `height` window and a current GL ES 3 context; false with `why` filled otherwise.
    bool open(int width, int height, std::string& why);
    /// Clears the framebuffer to a colour.
    void clear(float r, float g, float b);
    /// The framebuffer as RGBA rows, top row first.
    std::vector<std::uint8_t> readPixels() const;
    /// Writes the framebuffer as a PNG; false when it cannot.
    bool savePng(const std::string& path) const;
    /// RGBA of the pixel at (x, y), y counted from the top.
    std::uint32_t pixel(int x, int y) const;

    void* window() const { return sdlWindow; }
    void* context() const { return glContext; }
    int width() const { return w; }
    int height() const { return h; }

private:
    void* sdlWindow = nullptr;
    void* glContext = nullptr;
    bool sdlStarted = false;
    int w = 0;
    int h = 0;
};
