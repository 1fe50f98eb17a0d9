// Anchors, pivots and the canvas scale on several window sizes; re-parenting.

#include "UiTestScene.h"

using namespace engine;

namespace {

// Checks how anchors, pivot, anchored position and size delta turn into corners on screen, and how
// those values react to window size, a growing parent and a change of parent. The tests place
// rectangles on a canvas and compare worldCorners, where index 0 is the bottom left and index 2
// the top right. Layout values are also read back, since they must survive the conversion
// unchanged. The last test covers the lookup of the root canvas, on which the placement is based.
struct PlacementCase {
    const char* name;
    glm::ivec2 screen;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 expectedMin, expectedMax;  // screen pixels, y up
};

// The tolerance of 0.05 absorbs float rounding from scales such as 4/3. Both checks are non-fatal,
// so a failure shows both axes.
void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

}  // namespace

// A rectangle's size is its anchors' span of the parent plus sizeDelta, and position moves its
// pivot from the matching point of that span. With equal anchors the span is zero and sizeDelta is
// the size itself.
TEST_F(UiTest, AnchorsPivotAndScalePlaceRectanglesOnEveryWindowSize) {
    // The whole 1080 x 1920 reference fits: the smaller ratio wins. A tall phone keeps scale 1 and gains height;
    // a landscape window lays out in a centred portrait column (0.75 times its height wide), scaled by height.
    const float landscape = 1080.f / 1920.f;
    // Traced for the half size window: the scale is 0.5, so the 48 unit margins become 24 pixels,
    // putting the left edge at 24 and the top at 960 - 24 = 936; 200 × 120 units become 100 × 60
    // pixels, so the bottom is at 876. For the bottom bar, the width is 1080 - 200 = 880 units
    // around 540, from 100 to 980, then scaled by 4/3.
    const PlacementCase cases[] = {
        {"centre", {1080, 1920}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top left, half size window",
         {540, 960},
         {0, 1},
         {0, 1},
         {0, 1},
         {48, -48},
         {200, 120},
         {24, 876},
         {124, 936}},
        {"stretched with margins, tall phone",
         {1080, 2340},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-96, -96},
         {48, 48},
         {1080 - 48, 2340 - 48}},
        {"bottom bar, large window",
         {1440, 2560},
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 100},
         {-200, 150},
         {100 * 4.f / 3.f, 100 * 4.f / 3.f},
         {980 * 4.f / 3.f, 250 * 4.f / 3.f}},
        {"right edge, pivot right",
         {1080, 1920},
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-20, 0},
         {300, 200},
         {760, 860},
         {1060, 1060}},
        {"landscape window",
         {1920, 1080},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 10},
         {100, 100},
         {960 + 10 * landscape, 540 + 10 * landscape},
         {960 + 110 * landscape, 540 + 110 * landscape}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::shutdown();
        Canvas& canvas = makeCanvas(c.screen);
        RectTransform& r = place("r", canvas.transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        const auto corners = r.worldCorners();
        expectNear(glm::vec2(corners[0]), c.expectedMin, "bottom left");
        expectNear(glm::vec2(corners[2]), c.expectedMax, "top right");
        // Reads back in canvas units, whatever the scale.
        expectNear(r.anchoredPosition(), c.position, "anchored position reads back");
    }
}

TEST_F(UiTest, NestedRectanglesFollowTheirParentAndOffsetsMatchSizeDelta) {
    Canvas& canvas = makeCanvas({1080, 1920});
    // With its pivot at the bottom left, placed on the canvas's middle, the parent covers 540 to
    // 940 by 960 to 1360. The child's centre is then at (740, 1310), 50 below the middle of the
    // top edge.
    RectTransform& parent =
        place("parent", canvas.transform(), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {0, 0}, {400, 400});
    RectTransform& child = place("child", parent, {0.5f, 1}, {0.5f, 1}, glm::vec2(0.5f), {0, -50}, {100, 100});
    auto corners = child.worldCorners();
    expectNear(glm::vec2(corners[0]), {690, 1260}, "child bottom left");
    expectNear(glm::vec2(corners[2]), {790, 1360}, "child top right");

    RectTransform& fill = place("fill", parent, {0, 0}, {1, 1}, glm::vec2(0.5f), {0, 0}, {0, 0});
    // Offsets are measured from the anchor corners: the minimum from the parent's bottom left, the
    // maximum from its top right. The size is therefore 400 - 10 - 30 = 360 by 400 - 20 - 40 =
    // 340.
    fill.setOffsetMin({10, 20});
    fill.setOffsetMax({-30, -40});
    expectNear(fill.size(), {360, 340}, "size from offsets");
    expectNear(fill.offsetMin(), {10, 20}, "offset min reads back");
    expectNear(fill.offsetMax(), {-30, -40}, "offset max reads back");

    // Growing the parent moves the top-anchored child and stretches the filler.
    parent.setSizeDelta({600, 500});
    // The corners are fetched again because the earlier ones describe the smaller parent. The
    // child's centre moves to x = 540 + 300, so its right edge is at 890.
    corners = child.worldCorners();
    expectNear(glm::vec2(corners[2]), {540 + 350, 960 + 500}, "child follows the parent's top edge");
    expectNear(fill.size(), {560, 440}, "filler follows the parent's size");
}

TEST_F(UiTest, ResizingTheWindowRescalesTheCanvas) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& r = place("r", canvas.transform(), {1, 1}, {1, 1}, {1, 1}, {-48, -48}, {120, 120});
    UiSystem::setScreenSize({540, 960});
    // A frame runs between setting the window size and checking the scale; the 48 unit margin then
    // measures 24 pixels.
    step();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    expectNear(glm::vec2(r.worldCorners()[2]), {540 - 24, 960 - 24}, "top right margin scales");
}

TEST_F(UiTest, ReparentingKeepsTheRectangleOnScreen) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& a = place("a", canvas.transform(), {0, 0}, {1, 0.5f}, {0, 0}, {30, 40}, {-100, -200});
    // The scale makes the two parents differ in more than size, so copying the layout values
    // across could not keep the item in place. Under a it measures (0.2 * 980 + 40) * 0.8 = 188.8
    // pixels across.
    a.setLocalScale(glm::vec3(0.8f, 0.8f, 1.f));
    RectTransform& b = place("b", canvas.transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 500});
    RectTransform& item = place("item", a, {0.2f, 0.8f}, {0.4f, 0.9f}, {0.3f, 0.6f}, {15, -25}, {40, 10});
    const auto before = item.worldCorners();

    item.setParent(&b, true);
    const auto after = item.worldCorners();
    // Comparing all four corners covers position and size together.
    for (int i = 0; i < 4; ++i) expectNear(glm::vec2(after[i]), glm::vec2(before[i]), "corner kept");
    EXPECT_EQ(item.anchorMin(), glm::vec2(0.2f, 0.8f)) << "anchors stay; position and size adapt";

    // Without keeping the pose the local layout values stay instead.
    const glm::vec2 anchored = item.anchoredPosition(), delta = item.sizeDelta();
    // The values compared are those adapted to b, not the ones the item was created with, so it
    // need not return to its first place on screen.
    item.setParent(&a, false);
    expectNear(item.anchoredPosition(), anchored, "anchored position kept");
    expectNear(item.sizeDelta(), delta, "size delta kept");
}

TEST_F(UiTest, RootCanvasIsFoundAboveAnyRectangle) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& panel = place("panel", canvas.transform(), {0, 0}, {1, 1}, glm::vec2(0.5f), {0, 0}, {0, 0});
    // A canvas in the middle of the tree, even one with its own sorting, must not end the search:
    // the leaf's root is still the outer canvas.
    Canvas& nested = panel.gameObject().addComponent<Canvas>();
    nested.overrideSorting = true;
    RectTransform& leaf = place("leaf", panel, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {10, 10});
    EXPECT_EQ(Canvas::rootCanvasOf(leaf), &canvas);
    EXPECT_EQ(&Canvas::rootCanvasTransform(leaf), &canvas.transform());
    GameObject& loose = GameObject::create("loose");
    // With neither a canvas nor a parent above it, an object's own transform is the fallback.
    EXPECT_EQ(&Canvas::rootCanvasTransform(loose.transform()), &loose.transform());
}
