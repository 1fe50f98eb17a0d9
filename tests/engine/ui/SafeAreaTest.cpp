// The safe area: what the banner and the platform's insets leave, the portrait column on wide windows, and
// screens that keep their controls inside it while their backgrounds still cover the window.

#include "UiTestScene.h"

#include "engine/ui/SafeArea.h"

using namespace engine;

namespace {

struct SafeCase {
    const char* name;
    glm::vec2 screen;
    EdgeInsets platform;
    float banner;
    UiRect expected;
};

void expectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// A window's rectangle in world pixels from the corners of `r`.
UiRect worldRect(const RectTransform& r) {
    const auto c = r.worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

}  // namespace

TEST_F(UiTest, TheSafeAreaIsTheWindowLessInsetsAndBannerInAPortraitColumn) {
    const SafeCase cases[] = {
        {"plain phone", {540, 960}, {}, 0.f, {0, 0, 540, 960}},
        {"banner", {540, 960}, {}, 75.f, {0, 75, 540, 885}},
        {"notch and home bar under a banner", {1080, 2400}, {0, 90, 0, 40}, 150.f, {0, 190, 1080, 2120}},
        {"side cut-outs", {2400, 1080}, {100, 0, 60, 0}, 0.f, {100 + (2240 - 810) * 0.5f, 0, 810, 1080}},
        {"landscape column", {1920, 1080}, {}, 150.f, {(1920 - 697.5f) * 0.5f, 150, 697.5f, 930}},
        {"insets that leave too little are ignored", {360, 640}, {0, 400, 0, 400}, 0.f, {0, 0, 360, 640}},
    };
    for (const SafeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SafeArea::setPlatformInsets(c.platform);
        SafeArea::setBottomReserve(c.banner);
        expectRect(SafeArea::rectFor(c.screen), c.expected);
    }
}

TEST_F(UiTest, ScreensFollowTheSafeAreaAndBackgroundsStillFillTheWindow) {
    Canvas& canvas = makeCanvas({540, 960});
    RectTransform& screen = RectTransform::create("Screen", &canvas.transform());
    screen.stretchToParent();
    RectTransform& dim = RectTransform::create("Dim", &screen);
    dim.stretchToParent();
    dim.gameObject().addComponent<SafeAreaFitter>().mode = SafeAreaFitter::Mode::FullScreen;
    RectTransform& button = RectTransform::create("Button", &screen);
    button.setAnchors({0.5f, 0.f}, {0.5f, 0.f});
    button.setPivot({0.5f, 0.f});
    button.setAnchoredPosition({0.f, 20.f});
    button.setSizeDelta({400.f, 100.f});
    RectTransform& island = RectTransform::create("Island", &dim);  // a safe panel inside a full-screen one
    island.stretchToParent();
    island.gameObject().addComponent<SafeAreaFitter>();

    UiSystem::update();
    expectRect(worldRect(screen), {0, 0, 540, 960});
    EXPECT_NEAR(worldRect(button).y, 10.f, 0.01f) << "20 units up at half scale";

    // A banner shows: the screen and its controls move up and shrink to fit; the dimmer does not.
    const std::uint32_t before = SafeArea::revision();
    SafeArea::setBottomReserve(75.f);
    EXPECT_NE(SafeArea::revision(), before);
    UiSystem::update();
    expectRect(worldRect(screen), {0, 75, 540, 885});
    expectRect(worldRect(dim), {0, 0, 540, 960});
    expectRect(worldRect(island), {0, 75, 540, 885});
    const float scale = 885.f / 1920.f;
    EXPECT_NEAR(canvas.scaleFactor(), scale, 1e-4f);
    EXPECT_NEAR(worldRect(button).y, 75.f + 20.f * scale, 0.01f);
    EXPECT_NEAR(worldRect(button).width, 400.f * scale, 0.01f);

    // The window turns: the screen is a centred column, the dimmer still covers every pixel.
    SafeArea::setBottomReserve(0.f);
    UiSystem::setScreenSize({1920, 1080});
    UiSystem::update();
    expectRect(worldRect(screen), {(1920 - 810) * 0.5f, 0, 810, 1080});
    expectRect(worldRect(dim), {0, 0, 1920, 1080});
    expectRect(worldRect(island), {(1920 - 810) * 0.5f, 0, 810, 1080});

    // A canvas told to ignore the safe area covers the window.
    canvas.fitSafeArea = false;
    UiSystem::update();
    expectRect(worldRect(screen), {0, 0, 1920, 1080});
}
