// The shop screen rendered with GLES 3 offscreen at the reference phone size,
// with a page of tiles in their states and the live preview, written as a PNG.

#include "ShopUiFixture.h"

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

using namespace Pelkin::Shop;

namespace {

// Mesa keeps driver allocations for the process; they say nothing about our code.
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
        // llvmpipe's rasteriser threads race among themselves inside Mesa.
        setenv("LP_NUM_THREADS", "0", 0);
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("shop", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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

class GlShopScreen : public ShopUiTest {};

TEST_F(GlShopScreen, TheBallsPageWithTilesInTheirStatesAndTheLivePreview) {
    if (!engine::Font::load("Inter-Bold")) GTEST_SKIP() << "the UI font is not in the build's assets";
    constexpr int W = 1080, H = 1920;
    [[maybe_unused]] LeakCheckPause pause;
    OffscreenContext gl;
    if (!gl.open(W, H)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << gl.error << ")";
    engine::GlDevice device;
    ASSERT_TRUE(device.ok());
    engine::GlUiRenderer ui(device);
    ASSERT_TRUE(ui.ok());
    engine::Graphics::setDevice(&device);
    engine::UiSystem::setRenderBackend(&ui);
    {
        engine::GameObject::create("camera").addComponent<engine::Camera>().clearColor = engine::rgb(0x5AA9F0);
        engine::GameObject& light = engine::GameObject::create("light");
        light.transform().setEulerAngles({35, 25, 0});
        light.addComponent<engine::Light>();
        sdk->SetRewardedAvailable(true);
        buildAuthoredShop(2500);
        // A few balls owned, one chosen; the rest still to unlock.
        const std::vector<Item*>& balls = Shop::GetItems(0);
        for (int i : {1, 4, 7, 8}) balls[static_cast<std::size_t>(i)]->SetAmount(1);
        Shop::GetItems(1)[1]->SetAmount(1);
        Shop::GetItems(1)[1]->SetIsUsed(true);
        for (UI::CategoryVisual* category : screen.visual->categories)
            for (UI::ItemVisual* tile : category->PageVisualList[0]->items) {
                tile->UpdateUI();
                tile->toggle->setIsOn(tile->item->IsUsed());
            }
        Shop::Show(nullptr);
        step(1, 1.f / 60.f);
        Shop::UnlockItem(balls[2], true, true);  // Ember, selected by the unlock
        step(50, 1.f / 60.f);
        engine::Graphics::renderFrame(W, H);
        ASSERT_TRUE(engine::Graphics::saveScreenshot("shop_screen.png"));

        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(device.readPixels(nullptr, W, H, rgba));
        auto pixel = [&](glm::vec2 world) {
            const std::size_t at = (static_cast<std::size_t>(world.y) * W + static_cast<std::size_t>(world.x)) * 4;
            return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
        };
        // The camera stands left of the ball so the trail has room: the ball sits right of centre.
        const glm::ivec3 ball = pixel(centreOf(screen.preview->transform()) + glm::vec2(128, 0));
        EXPECT_GT(ball.r, ball.b + 60) << "the ember ball in the preview";
        const glm::ivec3 buyFace = pixel(centreOf(screen.payment->paymentButton->transform()) + glm::vec2(-130, 20));
        EXPECT_GT(buyFace.g, buyFace.r + 60) << "green buy button";
        const glm::ivec3 watchFace = pixel(centreOf(screen.payment->rewardButton->transform()) + glm::vec2(-130, 20));
        EXPECT_GT(watchFace.b, watchFace.g + 60) << "purple video button";

        // The trails tab: its message beside the buttons, the owned trail behind the ball.
        Shop::Show(Shop::GetCategory(1));
        step(40, 1.f / 60.f);
        engine::Graphics::renderFrame(W, H);
        ASSERT_TRUE(engine::Graphics::saveScreenshot("shop_screen_trails.png"));
        EXPECT_EQ(screen.payment->message->text->text(), "Win levels to unlock trails!");
        EXPECT_TRUE(screen.payment->message->gameObject().activeSelf());
        EXPECT_EQ(screen.preview->previewTrailInstance->name(), Shop::GetSelectedItem(1)->Preview3D());
    }
    engine::UiSystem::setRenderBackend(nullptr);
    engine::Graphics::setDevice(nullptr);
    engine::FrameLoop::shutdown();
}

}  // namespace
