// The chest room half-way through a visit, rendered with GLES 3 offscreen and written as a PNG for a look.

#include "ChestRoomFixture.h"

#include "engine/platform/OffscreenGl.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/Font.h"

#include <cstdlib>
#include <string>

namespace {

// Deriving an empty class gives this test its own suite name, so it can be filtered apart from the
// other chest room tests.
class GlChestRoom : public ChestRoomTest {};

TEST_F(GlChestRoom, HalfWayThroughAVisit) {
    if (!engine::Font::load("Inter-Black") && !engine::Font::load("Inter-Bold"))
        GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
    constexpr int w = 540, h = 960;
    engine::FrameLoop::shutdown();
    OffscreenGl gl;
    std::string why;
    if (!gl.open(w, h, why)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << why << ")";
    engine::GlDevice device;
    ASSERT_TRUE(device.ok());
    engine::GlUiRenderer ui(device);
    ASSERT_TRUE(ui.ok());
    engine::Graphics::setDevice(&device);
    engine::UiSystem::setRenderBackend(&ui);
    // The screen is exactly half of the 1080 × 1920 reference layout in each direction, which is
    // why the lookup below halves its coordinates.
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
            // Maps a reference point to the half-size picture and then to a byte offset, with rows
            // of w pixels and four bytes each. {40, 960} becomes pixel (20, 480), so at = (480 ×
            // 540 + 20) × 4 = 1036880. Fractions are cut off, not rounded.
            const glm::ivec2 p = glm::ivec2(reference * 0.5f);
            const std::size_t at = (static_cast<std::size_t>(p.y) * w + static_cast<std::size_t>(p.x)) * 4;
            return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
        };
        const glm::ivec3 night = pixel({40, 960});
        EXPECT_LT(night.r + night.g + night.b, 180) << "the dark backdrop hides the world";
        // The layout distances are measured from the top, so they are subtracted from 1920 to
        // count upwards: {290, 260} here, pixel (145, 130).
        const glm::ivec3 offer = pixel({540 - 250, 1920 - 1600 - 60});
        EXPECT_GT(offer.b, offer.g + 60) << "purple video offer";
        // y is 1920 - 500 - 435 - 70 = 915, which halves to 457 after truncation.
        const glm::ivec3 wood = pixel({540, 1920 - 500 - 435 - 70});
        EXPECT_GT(wood.r, wood.b + 60) << "the middle chest's wood";
    }
    // The engine was given pointers to ui and device, which are locals of this test. Both are
    // cleared before the function ends, or the engine would keep pointers to destroyed objects.
    engine::UiSystem::setRenderBackend(nullptr);
    engine::Graphics::setDevice(nullptr);
    engine::FrameLoop::shutdown();
}

}  // namespace
