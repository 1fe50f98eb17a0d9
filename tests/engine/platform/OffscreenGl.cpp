/*
 * Runs a hidden SDL window with a GL ES 3 context, so that code can draw without a display and get
 * the result back as bytes. `open` sets up video, window and context in that order and makes the
 * context current, which every later drawing or reading call depends on. `savePng` and `pixel`
 * both go through `readPixels`, so each call copies the whole framebuffer. Whatever `open` managed
 * to create is released by the destructor, also after a failed `open`.
 */
#include "OffscreenGl.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define WENDRIX_LSAN_DISABLE() __lsan_disable()
#define WENDRIX_LSAN_ENABLE() __lsan_enable()
#else
#define WENDRIX_LSAN_DISABLE() ((void)0)
#define WENDRIX_LSAN_ENABLE() ((void)0)
#endif

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using ViewportFn = void (*)(int, int, int, int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned, unsigned, void*);
using FinishFn = void (*)();

constexpr unsigned glColorBufferBit = 0x00004000;
constexpr unsigned glRgba = 0x1908;
constexpr unsigned glUnsignedByte = 0x1401;

// Looks the entry point up by name on each call, so no GL library has to be linked. A context must
// be current for the pointer to be usable.
template <typename Fn>
Fn glFunction(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

}  // namespace

OffscreenGl::~OffscreenGl() {
    if (glContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    if (sdlWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow));
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Mesa keeps driver state for the life of the process; it is not this program's leak.
    if (sdlStarted) WENDRIX_LSAN_ENABLE();
}

bool OffscreenGl::open(int width, int height, std::string& why) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
#if defined(__SANITIZE_THREAD__)
    // llvmpipe's own worker threads race inside Mesa, out of this program's sight: draw on one thread.
    ::setenv("LP_NUM_THREADS", "0", 0);
#endif
    // Leak tracking stays off from here until the destructor. A failed init turns it back on at
    // once, because the destructor does so only when `sdlStarted` is set.
    WENDRIX_LSAN_DISABLE();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video (offscreen driver) is unavailable: ") + SDL_GetError();
        WENDRIX_LSAN_ENABLE();
        return false;
    }
    // Set before the window and context steps, so their early returns can leave all cleanup to the
    // destructor.
    sdlStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        why = std::string("no GL window on the offscreen driver: ") + SDL_GetError();
        return false;
    }
    sdlWindow = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("no GL ES 3 context: ") + SDL_GetError();
        return false;
    }
    glContext = context;
    SDL_GL_MakeCurrent(window, context);
    w = width;
    h = height;
    glFunction<ViewportFn>("glViewport")(0, 0, width, height);
    return true;
}

void OffscreenGl::clear(float r, float g, float b) {
    glFunction<ClearColorFn>("glClearColor")(r, g, b, 1.f);
    glFunction<ClearFn>("glClear")(glColorBufferBit);
}

std::vector<std::uint8_t> OffscreenGl::readPixels() const {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
    glFunction<FinishFn>("glFinish")();
    glFunction<ReadPixelsFn>("glReadPixels")(0, 0, w, h, glRgba, glUnsignedByte, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: with h = 4, output row 0
    // comes from row 3.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * rowBytes), rowBytes,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    return topDown;
}

bool OffscreenGl::savePng(const std::string& path) const {
    const auto pixels = readPixels();
    return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

std::uint32_t OffscreenGl::pixel(int x, int y) const {
    const auto pixels = readPixels();
    // Four bytes per pixel: with w = 8, (3, 2) starts at (2 * 8 + 3) * 4 = 76. Red ends up in the
    // highest byte, so opaque red is 0xFF0000FF.
    const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
    return (std::uint32_t(pixels[at]) << 24) | (std::uint32_t(pixels[at + 1]) << 16) |
           (std::uint32_t(pixels[at + 2]) << 8) | pixels[at + 3];
}
