// A steady UI screen (labels, images, shapes, layouts, a scroll view) is laid
// out and drawn every frame without touching the heap.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include <string>

using namespace engine;

// Warms the screen up first, then counts allocations over 300 frames in which one label changes
// its text each time. Any one-off growth has to happen before the count is taken.
TEST_F(EngineTest, SteadyUiFramesMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    FontPtr font = Font::load("Inter-Bold");
    if (!font) GTEST_SKIP() << "the UI font is not in the build's assets";
    UiSystem::setScreenSize({1080, 1920});
    RectTransform& root = RectTransform::create("Canvas");
    root.gameObject().addComponent<Canvas>();
    RectTransform& view = RectTransform::create("view", &root);
    view.stretchToParent(48);
    ScrollRect& scroll = view.gameObject().addComponent<ScrollRect>();
    RectTransform& grid = RectTransform::create("grid", &view);
    grid.setAnchors({0, 1}, {1, 1});
    grid.setPivot({0.5f, 1});
    GridLayoutGroup& layout = grid.gameObject().addComponent<GridLayoutGroup>();
    layout.cellSize = {240, 120};
    grid.gameObject().addComponent<ContentSizeFitter>();
    scroll.content = &grid;
    Label* counter = nullptr;
    for (int i = 0; i < 100; ++i) {
        RectTransform& cell = RectTransform::create("cell", &grid);
        Image& image = cell.gameObject().addComponent<Image>();
        // Alternates two kinds of sprite so that the grid does not draw a single repeated image.
        image.sprite = i % 2 ? Sprite::roundedRect(30) : Sprite::iconSprite(IconId::Star);
        RectTransform& text = RectTransform::create("text", &cell);
        text.stretchToParent();
        Label& label = text.gameObject().addComponent<Label>();
        label.font = font;
        label.fontSize = 40;
        label.shadow = true;
        label.setText("Level " + std::to_string(i));
        // Ends up as the last label, the one rewritten during the measured frames.
        counter = &label;
    }
    // One list serves all the frames, so the room it gains in the warm-up can be used again.
    UiDrawList list;
    for (int i = 0; i < 10; ++i) {
        step(1, 1.f / 60.f);
        UiSystem::buildDrawList(list);
    }
    // Guards against an empty pass: a screen that drew nothing would not allocate either.
    ASSERT_GT(list.vertices.size(), 1000u);
    // Built before the count starts, since constructing strings could itself allocate. The digits
    // 1 to 9 already appear in "Level 0" to "Level 99", and three characters are fewer than the
    // label held before.
    const std::string values[] = {"123", "456", "789"};  // same glyphs set every frame: no allocation either
    const std::size_t before = allocations::count();
    for (int i = 0; i < 300; ++i) {
        counter->setText(values[i % 3]);
        step(1, 1.f / 60.f);
        UiSystem::buildDrawList(list);
    }
    // The counter is a running total, so only the difference matters, and a single allocation in
    // the 300 frames fails the test.
    EXPECT_EQ(allocations::count() - before, 0u);
}
