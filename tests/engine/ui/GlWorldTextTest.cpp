// World text drawn with GLES 3 offscreen: crisp edges right in front of the camera, still there far away,
// hidden by what stands in front of it, and the same picture again after a lost context.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/ui/WorldText.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Used for the window, the projection and the read-back alike; the pixel arithmetic below holds
// only while they agree.
constexpr int kWidth = 540, kHeight = 960;

// Runs each test inside a real offscreen Application with one camera. Tests place signs with
// sign(), take a picture with screen() and count pixels inside rectangles from rectOf().
class GlWorldText : public EngineTest {
protected:
    // A skip here leaves before the application starts and keeps the test body from running, but
    // TearDown() still runs. `started` tells it whether there is something to shut down.
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        if (!Application::offscreenAvailable(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
        font = Font::load("Inter-Black");
        if (!font) GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
        AppConfig config;
        config.mode = RunMode::Offscreen;
        config.width = kWidth;
        config.height = kHeight;
        ASSERT_TRUE(Application::start(config));
        started = true;
        camera = &GameObject::create("Camera").addComponent<Camera>();
        camera->fieldOfView = 60.f;
        // A middling blue that is neither white() nor dark(), so the background adds to neither
        // count.
        camera->clearColor = {0.30f, 0.40f, 0.60f, 1.f};
    }
    void TearDown() override {
        if (started) Application::shutdown();
        EngineTest::TearDown();
    }

    WorldText& sign(const char* text, glm::vec3 at, float size) {
        GameObject& o = GameObject::create(text);
        o.transform().setPosition(at);
        WorldText& t = o.addComponent<WorldText>();
        t.font = font;
        t.size = size;
        // Fog would tint far letters, and the tests look for pure white.
        t.fog = false;
        t.outline = true;
        // In proportion to the size, so near and far signs have the same look: 0.096 units for a
        // size of 1.6.
        t.outlineWidth = size * 0.06f;
        t.setText(text);
        return t;
    }

    // Advances the application by one frame, draws and reads the picture back, so changes made to
    // a sign beforehand are in it.
    std::vector<std::uint8_t> screen() {
        EXPECT_TRUE(Application::runFrame(1.f / 60.f));
        Graphics::renderFrame(kWidth, kHeight);
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(Graphics::device().readPixels(nullptr, kWidth, kHeight, rgba));
        return rgba;
    }

    // Screen rectangle (x0, y0, x1, y1; y up as read back) of a text's block.
    glm::ivec4 rectOf(WorldText& t) const {
        // Adds the block's corners to the position without any rotation, so the result fits only
        // signs that are not turned.
        const glm::vec3 at = t.transform().position();
        const glm::vec3 lo = camera->worldToScreenPoint(at + glm::vec3(t.blockMin(), 0.f), kWidth, kHeight);
        const glm::vec3 hi = camera->worldToScreenPoint(at + glm::vec3(t.blockMax(), 0.f), kWidth, kHeight);
        return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)};
    }

    // Does not check its range; callers keep x and y inside the picture.
    static const std::uint8_t* at(const std::vector<std::uint8_t>& rgba, int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
    }
    // The wide gap between this and dark() leaves blended edge pixels out of both.
    static bool white(const std::uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
    static bool dark(const std::uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }
    // The upper bounds are exclusive. The rectangle is cut to the screen first, so parts outside
    // count as nothing and an empty one gives 0.
    static int count(const std::vector<std::uint8_t>& rgba, glm::ivec4 r, bool (*test)(const std::uint8_t*)) {
        int n = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.w, kHeight); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.z, kWidth); ++x) n += test(at(rgba, x, y));
        return n;
    }

    // Does nothing unless the environment variable is set, so ordinary runs leave no files behind.
    static void keep(const std::vector<std::uint8_t>& rgba, const char* name) {
        if (!std::getenv("WENDRIX_KEEP_SCREENSHOTS")) return;
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_TRUE(Graphics::writePng(path, kWidth, kHeight, rgba));
    }

    FontPtr font;
    Camera* camera = nullptr;
    bool started = false;
};

}  // namespace

TEST_F(GlWorldText, TextIsCrispUpCloseReadableFarAwayAndHiddenBehindTheWorld) {
    // One unit at distance 4 is 960 / (2 × 4 × tan 30°) = 208 pixels, times 1.6 gives about 330.
    WorldText& nearby = sign("x5", {0.f, 1.1f, 4.f}, 1.6f);      // about 330 pixels to the em
    WorldText& distant = sign("x5", {-0.5f, -4.f, 60.f}, 1.6f);  // about 22
    WorldText& covered = sign("x3", {1.2f, -0.9f, 12.f}, 1.2f);
    GameObject& box = GameObject::create("Box");
    // The cube's front face is at z = 8.5 and the covered sign at z = 12, so the box is nearer to
    // the camera.
    box.transform().setPosition({1.75f, -0.65f, 9.f});
    box.addComponent<MeshRenderer>(meshes::cube(), Material::make("box", ShaderKind::Unlit, {0.9f, 0.3f, 0.2f, 1.f}));
    const std::vector<std::uint8_t> rgba = screen();
    keep(rgba, "wendrix_world_text_test.png");

    const glm::ivec4 near = rectOf(nearby);
    EXPECT_GT(near.w - near.y, 250) << "the em is a few hundred pixels tall";
    const int fill = count(rgba, near, white);
    EXPECT_GT(fill, 5000);
    EXPECT_GT(count(rgba, near, dark), fill / 10) << "an outline around the fill";
    // Sharp: across the middle row every step from outline to fill takes a pixel or two, not a blurred ramp.
    const int row = (near.y + near.w) / 2;
    // `crossings` counts each step into or out of white, two for every stroke on the row.
    // `between` counts the half-tone pixels on such steps, and two per crossing are allowed.
    int crossings = 0, between = 0;
    bool wasWhite = false;
    for (int x = std::max(near.x, 0); x < std::min(near.z, kWidth); ++x) {
        const std::uint8_t* p = at(rgba, x, row);
        const int luminance = (p[0] + p[1] + p[2]) / 3;
        if (luminance > 40 && luminance < 215 && !dark(p) && !white(p)) {
            // Only the steps between outline and fill; the outline's outer edge meets the background.
            const std::uint8_t* left = at(rgba, std::max(x - 3, 0), row);
            const std::uint8_t* right = at(rgba, std::min(x + 3, kWidth - 1), row);
            if ((dark(left) && white(right)) || (white(left) && dark(right))) ++between;
        }
        if (white(p) != wasWhite) ++crossings;
        wasWhite = white(p);
    }
    EXPECT_GE(crossings, 4) << "the row goes through the x and the 5";
    EXPECT_LE(between, crossings * 2);

    EXPECT_GT(count(rgba, rectOf(distant), white), 15) << "the far label still shows its fill";

    // The box stands in front of the right part of the covered label: no glyph pixel shows through it.
    const glm::vec3 boxLo = camera->worldToScreenPoint({1.25f, -1.15f, 8.5f}, kWidth, kHeight);
    const glm::vec3 boxHi = camera->worldToScreenPoint({2.25f, -0.15f, 8.5f}, kWidth, kHeight);
    // Three pixels are taken off each side, so blended pixels along the box's edge stay out of the
    // count.
    const glm::ivec4 hidden{static_cast<int>(boxLo.x) + 3, static_cast<int>(boxLo.y) + 3, static_cast<int>(boxHi.x) - 3,
                            static_cast<int>(boxHi.y) - 3};
    const glm::ivec4 label = rectOf(covered);
    // Without an overlap the zero expected next would prove nothing.
    ASSERT_LT(hidden.x, label.z) << "the box overlaps the label";
    EXPECT_EQ(count(rgba, hidden, white), 0);
    EXPECT_GT(count(rgba, {label.x, label.y, hidden.x - 3, label.w}, white), 50) << "the uncovered part shows";
    // Text that must never hide goes over the world.
    covered.depthTest = false;
    // The same rectangle that had no white pixel now shows the label, with only the depth test
    // changed.
    EXPECT_GT(count(screen(), hidden, white), 50);
}

// One sign has a shadow and the other turns to the camera, so both variants go through the loss.
// Nothing in the scene moves, so the two pictures can be compared pixel by pixel.
TEST_F(GlWorldText, ALostContextDrawsTheSameText) {
    sign("x4", {0.f, 0.f, 6.f}, 1.5f).shadow = true;
    WorldText& facing = sign("+12", {0.f, -1.5f, 5.f}, 0.8f);
    facing.billboard = true;
    const std::vector<std::uint8_t> before = screen();
    Application::simulateContextLoss();
    const std::vector<std::uint8_t> after = screen();
    ASSERT_EQ(before.size(), after.size());
    int differing = 0, text = 0;
    for (std::size_t i = 0; i < before.size(); i += 4) {
        // A pixel counts once, when its red or green is off by more than 2 steps, which leaves
        // room for rounding.
        differing += std::abs(before[i] - after[i]) > 2 || std::abs(before[i + 1] - after[i + 1]) > 2;
        text += white(&after[i]);
    }
    // Two blank pictures would also be equal, so this makes sure there is text in them.
    EXPECT_GT(text, 1000);
    EXPECT_EQ(differing, 0);
}
