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
#include <optional>
#include <string>

using namespace Pelkin::Shop;

namespace {

constexpr int W = 1080, H = 1920;

class GlShopScreen : public ShopUiTest {
protected:
    void SetUp() override {
        ShopUiTest::SetUp();
        if (!engine::Font::load("Inter-Bold")) GTEST_SKIP() << "the UI font is not in the build's assets";
        std::string why;
        if (!gl.open(W, H, why)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << why << ")";
        device.emplace();
        ASSERT_TRUE(device->ok());
        ui.emplace(*device);
        ASSERT_TRUE(ui->ok());
        engine::Graphics::setDevice(&*device);
        engine::UiSystem::setRenderBackend(&*ui);
    }
    void TearDown() override {
        engine::UiSystem::setRenderBackend(nullptr);
        engine::Graphics::setDevice(nullptr);
        engine::FrameLoop::shutdown();
        ui.reset();
        device.reset();
        ShopUiTest::TearDown();
    }
    /// The level's camera and light, as the game scene has them.
    static void addCameraAndLight() {
        engine::GameObject::create("camera").addComponent<engine::Camera>().clearColor = engine::rgb(0x5AA9F0);
        engine::GameObject& light = engine::GameObject::create("light");
        light.transform().setEulerAngles({35, 25, 0});
        light.addComponent<engine::Light>();
    }
    /// Renders the frame and reads it back, top row first.
    std::vector<std::uint8_t> render(const char* png) {
        engine::Graphics::renderFrame(W, H);
        EXPECT_TRUE(engine::Graphics::saveScreenshot(png));
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(device->readPixels(nullptr, W, H, rgba));
        return rgba;
    }
    OffscreenGl gl;
    std::optional<engine::GlDevice> device;
    std::optional<engine::GlUiRenderer> ui;
};

TEST_F(GlShopScreen, TheBallsPageWithTilesInTheirStatesAndTheLivePreview) {
    {
        addCameraAndLight();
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
        const std::vector<std::uint8_t> rgba = render("shop_screen.png");
        auto pixel = [&](glm::vec2 world) {
            const std::size_t at = (static_cast<std::size_t>(world.y) * W + static_cast<std::size_t>(world.x)) * 4;
            return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
        };
        // A little above the middle of the preview: the ball, clear of the trail behind it.
        const glm::ivec3 ball = pixel(centreOf(screen.preview->transform()) + glm::vec2(0, 40));
        EXPECT_GT(ball.r, ball.b + 60) << "the ember ball in the preview";
        const glm::ivec3 buyFace = pixel(centreOf(screen.payment->paymentButton->transform()) + glm::vec2(-130, 20));
        EXPECT_GT(buyFace.g, buyFace.r + 60) << "green buy button";
        const glm::ivec3 watchFace = pixel(centreOf(screen.payment->rewardButton->transform()) + glm::vec2(-130, 20));
        EXPECT_GT(watchFace.b, watchFace.g + 60) << "purple video button";

        // The trails tab: its message beside the buttons, the owned trail behind the ball.
        Shop::Show(Shop::GetCategory(1));
        step(40, 1.f / 60.f);
        render("shop_screen_trails.png");
        EXPECT_EQ(screen.payment->message->text->text(), "Win levels to unlock trails!");
        EXPECT_TRUE(screen.payment->message->gameObject().activeSelf());
        EXPECT_EQ(screen.preview->previewTrailInstance->name(), Shop::GetSelectedItem(1)->Preview3D());
    }
}

TEST_F(GlShopScreen, ThePreviewCentresTheBallAndStreamsTheSelectedTrailBehindIt) {
    // The orange and white classic ball with the green leaf trail, on the pale blue preview background: a
    // green pixel can only be the trail.
    addCameraAndLight();
    buildAuthoredShop(0);
    Item* leaf = nullptr;
    for (Item* trail : Shop::GetItems(1))
        if (trail->Preview3D() == "trail_leaf") leaf = trail;
    ASSERT_NE(leaf, nullptr);
    leaf->SetAmount(1);
    leaf->SetIsUsed(true);
    for (UI::ItemVisual* tile : screen.visual->categories[1]->PageVisualList[0]->items) {
        tile->UpdateUI();
        tile->toggle->setIsOn(tile->item->IsUsed());
    }
    Shop::Show(nullptr);
    step(60, 1.f / 60.f);
    ASSERT_TRUE(screen.preview->previewTrailInstance);
    const std::vector<std::uint8_t> rgba = render("shop_preview.png");

    const auto corners = static_cast<const engine::RectTransform&>(screen.preview->transform()).worldCorners();
    const glm::ivec2 lo = glm::ivec2(corners[0]), hi = glm::ivec2(corners[2]);
    auto colour = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
    };
    auto orange = [](glm::ivec3 c) { return c.r > c.b + 80; };
    auto green = [](glm::ivec3 c) { return c.g > c.r + 30 && c.g > c.b + 15; };
    glm::ivec2 ballLo(W, H), ballHi(-1, -1);
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x)
            if (orange(colour(x, y))) {
                ballLo = glm::min(ballLo, glm::ivec2(x, y));
                ballHi = glm::max(ballHi, glm::ivec2(x, y));
            }
    ASSERT_GE(ballHi.x, 0) << "no ball in the preview";
    const glm::vec2 ballCentre = glm::vec2(ballLo + ballHi) * 0.5f;
    const float ballRadius = static_cast<float>(std::max(ballHi.x - ballLo.x, ballHi.y - ballLo.y)) * 0.5f;
    EXPECT_GT(ballRadius, 40.f) << "the ball fills a good part of the card";
    const glm::vec2 frameCentre = glm::vec2(lo + hi) * 0.5f;
    EXPECT_NEAR(ballCentre.x, frameCentre.x, 4.f) << "the ball stands in the middle of the preview";
    EXPECT_NEAR(ballCentre.y, frameCentre.y, 4.f);

    // The ribbon shows beyond the ball's silhouette (a few pixels of its edge aside), behind it.
    int trailOutside = 0, trailAhead = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x)
            if (green(colour(x, y)) && glm::distance(glm::vec2(x, y), ballCentre) > ballRadius + 3.f) {
                ++trailOutside;
                trailAhead += static_cast<float>(x) > ballCentre.x;
            }
    EXPECT_GT(trailOutside, 4000) << "trail pixels outside the ball";
    EXPECT_EQ(trailAhead, 0) << "the trail streams out behind the ball, never ahead of it";
}

}  // namespace
