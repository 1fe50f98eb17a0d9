// The chest room half-way through a visit, rendered with GLES 3 offscreen and written as a PNG for a look.

#include "ChestRoomFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/Font.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Mesa keeps driver allocations for the process; leaks reported while a context lives are not ours.
struct LeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

// A GLES 3 context on SDL's offscreen driver (Mesa llvmpipe), no display needed.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    bool open(int w, int h) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if defined(__SANITIZE_THREAD__)
        setenv("LP_NUM_THREADS", "0", 0);
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("chest room", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return fail("window");
        context = SDL_GL_CreateContext(window);
        if (!context) return fail("GLES 3 context");
        SDL_GL_MakeCurrent(window, context);
        return true;
    }
    bool fail(const char* what) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }
    ~OffscreenContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

class GlChestRoom : public ChestRoomTest {};

TEST_F(GlChestRoom, HalfWayThroughAVisit) {
    if (!engine::Font::load("Inter-Black") && !engine::Font::load("Inter-Bold"))
        GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
    constexpr int w = 540, h = 960;
    engine::FrameLoop::shutdown();
    [[maybe_unused]] LeakCheckPause pause;
    OffscreenContext gl;
    if (!gl.open(w, h)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << gl.error << ")";
    engine::GlDevice device;
    ASSERT_TRUE(device.ok());
    engine::GlUiRenderer ui(device);
    ASSERT_TRUE(ui.ok());
    engine::Graphics::setDevice(&device);
    engine::UiSystem::setRenderBackend(&ui);
    engine::UiSystem::setScreenSize({w, h});
    {
        engine::GameObject::create("camera").addComponent<engine::Camera>().clearColor = engine::rgb(0x49B8F0);
        backend->SetRewardedAvailable(true);
        ChestRoomAdapter& panel = makePanel();
        panel.Show(nullptr);
        waitSeconds(0.6f);
        const std::vector<Chest*> all = chests(panel);
        // Three chests open (the out-of-keys moment), the best prize in one of them.
        for (const int i : {0, 4, 8}) open(all[static_cast<std::size_t>(i)]);
        waitSeconds(3.2f);
        ASSERT_TRUE(panel.noThanksButton.get()->activeSelf());
        engine::Graphics::renderFrame(w, h);
        ASSERT_TRUE(engine::Graphics::saveScreenshot("chest_room_540x960.png"));

        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(device.readPixels(nullptr, w, h, rgba));
        // Reference points on the 1080 × 1920 layout, y up from the bottom.
        auto pixel = [&](glm::vec2 reference) {
            const glm::ivec2 p = glm::ivec2(reference * 0.5f);
            const std::size_t at = (static_cast<std::size_t>(p.y) * w + static_cast<std::size_t>(p.x)) * 4;
            return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
        };
        const glm::ivec3 night = pixel({40, 960});
        EXPECT_LT(night.r + night.g + night.b, 180) << "the dark backdrop hides the world";
        const glm::ivec3 offer = pixel({540 - 250, 1920 - 1600 - 60});
        EXPECT_GT(offer.b, offer.g + 60) << "purple video offer";
        const glm::ivec3 wood = pixel({540, 1920 - 500 - 435 - 70});
        EXPECT_GT(wood.r, wood.b + 60) << "the middle chest's wood";
    }
    engine::UiSystem::setRenderBackend(nullptr);
    engine::Graphics::setDevice(nullptr);
    engine::FrameLoop::shutdown();
}

}  // namespace
