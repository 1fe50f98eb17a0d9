// The shop screen rendered with GLES 3 offscreen at the reference phone size,
// with a page of tiles in their states and the live preview, written as a PNG.

#include "ShopUiFixture.h"

#include "engine/platform/OffscreenGl.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/Font.h"

#include <cstdlib>
#include <string>

using namespace Pelkin::Shop;

namespace {

class GlShopScreen : public ShopUiTest {};

TEST_F(GlShopScreen, TheBallsPageWithTilesInTheirStatesAndTheLivePreview) {
    if (!engine::Font::load("Inter-Bold")) GTEST_SKIP() << "the UI font is not in the build's assets";
    constexpr int W = 1080, H = 1920;
    OffscreenGl gl;
    std::string why;
    if (!gl.open(W, H, why)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << why << ")";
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
