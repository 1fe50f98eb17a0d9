/*
 * Renders real frames through an offscreen GL application and judges them by the pixels read back.
 * It covers the sandbox picture, memory over thousands of frames, recovery from a lost context,
 * render textures, and the light and fog arithmetic. The fixture starts the application or skips
 * the test where no offscreen GL exists. Tests then build a scene, call screen to draw and read
 * it, and compare bytes in RGBA order, four to a pixel.
 */
#include "EngineTest.h"

#include "Sandbox.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinPattern.h"
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

class GlApplicationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        // The skip returns from SetUp before the application starts, but TearDown still runs, so
        // shutdown must cope with that.
        if (!Application::offscreenAvailable(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
        AppConfig config;
        config.mode = RunMode::Offscreen;
        ASSERT_TRUE(Application::start(config));
    }
    void TearDown() override {
        Application::shutdown();
        EngineTest::TearDown();
    }

    // Draws the scene as it stands without running a frame, so components do not update between
    // two calls. The null target means the screen and not a render texture.
    static std::vector<std::uint8_t> screen() {
        const glm::ivec2 size = Application::drawableSize();
        Graphics::renderFrame(size.x, size.y);
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(Graphics::device().readPixels(nullptr, size.x, size.y, rgba));
        return rgba;
    }
};

// Shares of pixels that look like each of the tube's two stripes, lit or
// fogged: close in hue to the line from black through the stripe colour.
// Pixels of the plain fog (the clear colour) count for neither, and a grey
// tube would not be near the bluer stripe.
glm::vec2 stripeShares(const std::vector<std::uint8_t>& rgba, glm::vec3 fog) {
    glm::vec2 counts{0.f};
    // Normalising keeps the hue and drops the brightness, so a stripe in shade still matches its
    // lit colour.
    const glm::vec3 a = glm::normalize(glm::vec3(sandbox::kTubeStripeA));
    const glm::vec3 b = glm::normalize(glm::vec3(sandbox::kTubeStripeB));
    const std::size_t count = rgba.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 c = glm::vec3(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]) / 255.f;
        const glm::vec3 offFog = glm::abs(c - fog);
        if (std::max({offFog.x, offFog.y, offFog.z}) < 0.02f) continue;
        const float brightness = glm::length(c);
        // Dark pixels have too few colour steps to tell a hue, and black would divide by zero
        // below.
        if (brightness < 0.6f) continue;
        const float da = glm::length(c / brightness - a), db = glm::length(c / brightness - b);
        // The pixel goes to the nearer stripe, and only if it lies within 0.03 of it; anything
        // else counts for neither.
        if (std::min(da, db) < 0.03f) (da < db ? counts.x : counts.y) += 1.f;
    }
    // Divided by all the pixels, skipped ones included, so the result is a share of the whole
    // picture.
    return counts / static_cast<float>(count);
}

}  // namespace

TEST_F(GlApplicationTest, TheSandboxShowsTheTubeInAScreenshot) {
    sandbox::registerScene();
    SceneManager::loadSceneNow(sandbox::kSceneName);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    const std::vector<std::uint8_t> rgba = screen();
    ASSERT_EQ(rgba.size(), 540u * 960u * 4u);

    // Not blank: many distinct colours, not one clear colour.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Five bits a channel make a 15-bit key: white is 31, 31, 31, or 32767, the last slot of
        // seen. Dropping the low three bits keeps tiny shading differences from counting as new
        // colours.
        const int key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
        if (!seen[key]) ++distinct;
        seen[key] = true;
    }
    EXPECT_GT(distinct, 200);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const glm::vec2 stripes = stripeShares(rgba, glm::vec3(cam->clearColor));
    EXPECT_GT(stripes.x, 0.05f);
    EXPECT_GT(stripes.y, 0.2f);
    EXPECT_GT(Graphics::lastFrameStats().visibleRenderers, 20);
    // More than 20 visible renderers in fewer than 20 draw calls can only be met when renderers
    // share calls.
    EXPECT_LT(Graphics::lastFrameStats().drawCalls, 20);

    const std::string path = (std::filesystem::temp_directory_path() / "wendrix_sandbox_test.png").string();
    ASSERT_TRUE(Application::saveScreenshot(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path.c_str());
}

// A driver that queues frames without waiting (llvmpipe offscreen) grows by every frame not yet drawn, so
// memory is read after a warm-up and again 2,900 frames later: the shell keeps at most two in flight.
TEST_F(GlApplicationTest, ThousandsOfOffscreenFramesKeepMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's quarantine of freed memory makes the resident size grow by itself";
#endif
    sandbox::registerScene();
    SceneManager::loadSceneNow(sandbox::kSceneName);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    const double warm = Trace::residentMegabytes();
    ASSERT_GT(warm, 0.0) << "no resident size on this system";
    for (int i = 100; i < 3000; ++i) ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    // One 540 x 960 RGBA picture is about 2 MB, so even three frames held back would break the 5
    // MB limit.
    EXPECT_LE(Trace::residentMegabytes() - warm, 5.0) << "resident after the warm-up: " << warm << " MB";
}

// Draws the same scene before and after a simulated loss. The device must drop to zero objects and
// make them again while drawing, with no help from the scene.
TEST_F(GlApplicationTest, ALostContextRebuildsEveryGlObject) {
    Camera& cam = GameObject::create("Camera").addComponent<Camera>();
    cam.clearColor = {0.2f, 0.3f, 0.4f, 1.f};
    GameObject& box = GameObject::create("Box");
    box.transform().setPosition({0.f, 0.f, 5.f});
    // The red comes from a texture, so a texture left behind by the loss shows.
    auto material = Material::make("red", ShaderKind::Unlit, glm::vec4(1.f));
    material->texture = skins::stripes({1.f, 0.f, 0.f, 1.f}, {1.f, 0.f, 0.f, 1.f}, 2, skins::Direction::Along);
    box.addComponent<MeshRenderer>(meshes::cube(), material);
    Camera& preview = GameObject::create("Preview").addComponent<Camera>();
    preview.targetTexture = std::make_shared<RenderTexture>("preview", 16, 16);
    preview.clearColor = {0.f, 1.f, 0.f, 1.f};
    const std::vector<std::uint8_t> before = screen();
    EXPECT_FALSE(material->texture->hasPixels()) << "a skin's CPU copy is dropped once uploaded";
    auto* device = dynamic_cast<GlDevice*>(&Graphics::device());
    ASSERT_NE(device, nullptr);
    EXPECT_GT(device->gpuObjectCount(), 0);

    Application::simulateContextLoss();
    // Nothing has been drawn since the loss, so the count shows the old objects are gone before
    // any are rebuilt.
    EXPECT_EQ(device->gpuObjectCount(), 0);
    const std::vector<std::uint8_t> after = screen();
    EXPECT_GT(device->gpuObjectCount(), 0);
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    // Allows a difference of 2 out of 255 in a channel for rounding.
    for (std::size_t i = 0; i < before.size(); ++i) differing += std::abs(before[i] - after[i]) > 2;
    EXPECT_EQ(differing, 0);
    // The middle of the picture is the red box, not the clear colour.
    const std::size_t middle = (480u * 540u + 270u) * 4u;
    // Row 480, column 270 of a 540-pixel-wide picture. Two equal but empty pictures would pass the
    // comparison above; this shows that the box was really drawn.
    EXPECT_GT(after[middle], 200);
    EXPECT_LT(after[middle + 1], 40);
    std::vector<std::uint8_t> target;
    ASSERT_TRUE(device->readPixels(preview.targetTexture.get(), 16, 16, target));
    // The first pixel's green: the render texture was made and filled again too, not just the
    // screen.
    EXPECT_EQ(target[1], 255);
}

TEST_F(GlApplicationTest, ACameraDrawsIntoItsRenderTexture) {
    GameObject& previewObject = GameObject::create("Preview");
    Camera& preview = previewObject.addComponent<Camera>();
    preview.targetTexture = std::make_shared<RenderTexture>("preview", 64, 32);
    preview.clearColor = {0.f, 1.f, 0.f, 1.f};
    const std::vector<std::uint8_t> screenPixels = screen();  // no screen camera: untouched
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(Graphics::device().readPixels(preview.targetTexture.get(), 64, 32, rgba));
    ASSERT_EQ(rgba.size(), 64u * 32u * 4u);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 255);
    auto* device = dynamic_cast<GlDevice*>(&Graphics::device());
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device->colorTextureOf(*preview.targetTexture), 0u);

    // A resized target is made again at its new size.
    preview.targetTexture->resize(128, 8);
    preview.clearColor = {1.f, 0.f, 1.f, 1.f};
    // Called for its drawing alone; the returned screen pixels are not needed.
    screen();
    ASSERT_TRUE(Graphics::device().readPixels(preview.targetTexture.get(), 128, 8, rgba));
    // Pixel 1023 of 128 x 8, at byte 4092. The far corner shows that the whole new size is filled,
    // and magenta cannot be mistaken for the earlier green.
    const std::size_t lastPixel = (8u * 128u - 1u) * 4u;
    EXPECT_EQ(rgba[lastPixel], 255);
    EXPECT_EQ(rgba[lastPixel + 1], 0);
}

TEST_F(GlApplicationTest, LightAmbientAndFogShadeSurfaces) {
    GameObject& camObject = GameObject::create("Camera");
    Camera& cam = camObject.addComponent<Camera>();
    cam.clearColor = {0.f, 0.f, 0.f, 1.f};
    GameObject& lightObject = GameObject::create("Light");
    Light& light = lightObject.addComponent<Light>();
    RenderSettings& rs = RenderSettings::current();
    rs.ambient = glm::vec3(0.2f);
    rs.fogColor = {0.f, 0.f, 1.f};
    rs.fogStart = 20.f;
    rs.fogEnd = 30.f;
    GameObject& box = GameObject::create("Box");
    box.transform().setPosition({0.f, 0.f, 4.f});
    auto grey = Material::make("grey", ShaderKind::Lit, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    // Without highlight and rim the shade is just colour * (ambient + light), which the expected
    // values below rely on.
    grey->specular = 0.f;
    grey->rim = 0.f;
    box.addComponent<MeshRenderer>(meshes::cube(glm::vec3(2.f)), grey);
    const std::size_t middle = (480u * 540u + 270u) * 4u;
    // Every call renders a new frame, so changes made to the light or box in between show in the
    // next value.
    const auto red = [&] { return static_cast<int>(screen()[middle]); };

    // The face towards the camera, lit head-on (the light shines along +z), then from behind.
    light.intensity = 1.f;
    const int front = red();
    lightObject.transform().setLocalEulerAngles({0.f, 180.f, 0.f});
    const int behind = red();
    light.setEnabled(false);
    const int ambientOnly = red();
    // 0.5 * (0.2 + 1) * 255 is 153, and with the light off 0.5 * 0.2 * 255 is 25.5. At distance 4
    // the box is well short of the fog's start at 20, so no blue mixes in.
    EXPECT_NEAR(front, 0.5f * (0.2f + 1.f) * 255.f, 3.f);
    EXPECT_NEAR(ambientOnly, 0.5f * 0.2f * 255.f, 3.f);
    EXPECT_GE(behind, ambientOnly);
    EXPECT_LT(behind, front - 60);

    // Past the end of the fog a surface is the fog colour; unlit ignores light.
    box.transform().setPosition({0.f, 0.f, 40.f});
    const std::vector<std::uint8_t> fogged = screen();
    EXPECT_LE(fogged[middle], 2);
    EXPECT_GE(fogged[middle + 2], 253);
    grey->shader = ShaderKind::Unlit;
    // The box still stands at 40, beyond the fog's end at 30, so fog must go off as well or the
    // surface would stay blue. What remains is the plain colour, 0.5 * 255, about 128.
    grey->fog = false;
    EXPECT_NEAR(red(), 128, 2);
}
