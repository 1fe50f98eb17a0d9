// Scroll views: clamping, the elastic overshoot and its return, inertia, and
// a pager handing cross drags to the enclosing view.

#include "UiTestScene.h"

#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 400 × 600 view showing the top of a 400 × 1600 list.
struct ListView {
    // Both pointers refer to components that belong to the scene, so they are good only while the
    // view exists.
    ScrollRect* scroll;
    RectTransform* content;
};

// The content hangs from the view's top edge, so its anchored y is 0 at the top of the list and
// grows as the list scrolls down. With 1600 of content in a 600 view the far end is at 1000.
// Inertia is off unless asked for, so that a position can be checked exactly after the release.
ListView makeList(Transform& parent, MovementType type, bool inertia = false) {
    RectTransform& view = RectTransform::create("view", &parent);
    view.setSizeDelta({400, 600});
    view.gameObject().addComponent<Image>();  // takes the pointer
    ScrollRect& s = view.gameObject().addComponent<ScrollRect>();
    s.horizontal = false;
    s.movementType = type;
    s.inertia = inertia;
    RectTransform& content = RectTransform::create("content", &view);
    // Stretched across the view, so the 0 in the size delta below means "as wide as the view".
    content.setAnchors({0, 1}, {1, 1});
    content.setPivot({0.5f, 1});
    content.setSizeDelta({0, 1600});
    content.setAnchoredPosition({0, 0});
    s.content = &content;
    return {&s, &content};
}

}  // namespace

TEST_F(UiTest, ClampedScrollStopsAtBothEnds) {
    Canvas& canvas = makeCanvas({1080, 1920});
    ListView list = makeList(canvas.transform(), MovementType::Clamped);
    drag({540, 960}, {540, 760});  // pull down past the top
    EXPECT_NEAR(list.content->anchoredPosition().y, 0.f, 0.01f);
    // The refused drag must leave nothing to work off: 1400 - 760 = 640 pixels of travel give
    // exactly 640 of scroll.
    drag({540, 760}, {540, 1400});
    EXPECT_NEAR(list.content->anchoredPosition().y, 640.f, 0.01f) << "moved with the finger";
    // Another 740 on top of 640 would be 1380, so the clamp has to cut it at 1600 - 600 = 1000.
    drag({540, 760}, {540, 1500});
    EXPECT_NEAR(list.content->anchoredPosition().y, 1000.f, 0.01f) << "bottom of the list reached";
    EXPECT_NEAR(list.scroll->normalizedPosition().y, 0.f, 1e-3f);
}

TEST_F(UiTest, ElasticScrollOvershootsWithResistanceAndSpringsBack) {
    Canvas& canvas = makeCanvas({1080, 1920});
    ListView list = makeList(canvas.transform(), MovementType::Elastic);
    list.scroll->elasticity = 0.1f;
    down({540, 960});
    // Four moves of 100 pixels, 400 in all, with the finger still down afterwards so that the
    // overshoot is measured before the release.
    for (int i = 1; i <= 4; ++i) {
        move({540, 960 - 100.f * static_cast<float>(i)});
        step(1, 1.f / 60.f);
    }
    const float overshoot = list.content->anchoredPosition().y;
    EXPECT_LT(overshoot, -50.f) << "it does follow past the edge";
    // Following one to one would give -400, so the list must lag the finger by more than 60
    // pixels.
    EXPECT_GT(overshoot, -400.f + 60.f) << "with resistance";
    EXPECT_GT(list.scroll->calculateOffset().y, 0.f) << "out of bounds while held";
    up({540, 560});
    // A tenth of a second is enough to see the return begin, but not to require that it has ended.
    step(6, 1.f / 60.f);
    const float returning = list.content->anchoredPosition().y;
    EXPECT_GT(returning, overshoot);
    step(60, 1.f / 60.f);
    EXPECT_NEAR(list.content->anchoredPosition().y, 0.f, 0.5f) << "back at the top after a second";
}

TEST_F(UiTest, InertiaCarriesAFlingAndDecelerates) {
    Canvas& canvas = makeCanvas({1080, 1920});
    ListView list = makeList(canvas.transform(), MovementType::Clamped, true);
    list.scroll->decelerationRate = 0.135f;
    drag({540, 700}, {540, 900}, 4);  // 200 px in 4 frames: 3000 px/s
    const float released = list.content->anchoredPosition().y;
    step(1, 1.f / 60.f);
    const float v1 = list.scroll->velocity().y;
    EXPECT_GT(v1, 1000.f);
    step(10, 1.f / 60.f);
    EXPECT_GT(list.content->anchoredPosition().y, released + 100.f) << "keeps moving after release";
    EXPECT_LT(list.scroll->velocity().y, v1) << "slows down";
    // Ten seconds, long enough for the fling to end by slowing down or by meeting the clamp.
    step(600, 1.f / 60.f);
    EXPECT_LE(list.content->anchoredPosition().y, 1000.f + 0.01f) << "never past the clamp";
    // An exact comparison: a velocity that only creeps towards zero fails here.
    EXPECT_EQ(list.scroll->velocity().y, 0.f) << "comes to rest";
}

namespace {

// A horizontal pager that hands mostly vertical drags to the view around it.
struct Pager : ScrollRect {
    // Holds the choice made at the start of a drag, so that the same view receives its begin,
    // moves and end even if the finger later changes direction.
    bool routing = false;
    void onBeginDrag(const UiPointerEvent& e) override {
        const glm::vec2 d = e.position - e.pressPosition;
        // Measured from the press, not from the last move. A tie stays with the pager: (30, 30) is
        // not routed, (2, 40) is.
        routing = std::abs(d.y) > std::abs(d.x);
        if (routing)
            UiSystem::sendDragToParent(*this, UiSystem::DragPhase::Begin, e);
        else
            ScrollRect::onBeginDrag(e);
    }
    void onDrag(const UiPointerEvent& e) override {
        if (routing)
            UiSystem::sendDragToParent(*this, UiSystem::DragPhase::Move, e);
        else
            ScrollRect::onDrag(e);
    }
    void onEndDrag(const UiPointerEvent& e) override {
        if (routing)
            UiSystem::sendDragToParent(*this, UiSystem::DragPhase::End, e);
        else
            ScrollRect::onEndDrag(e);
        // Cleared only after the end has been delivered, because the branch above still needs it.
        routing = false;
    }
};

}  // namespace

TEST_F(UiTest, NestedPagerPassesVerticalDragsToTheOuterView) {
    Canvas& canvas = makeCanvas({1080, 1920});
    ListView outer = makeList(canvas.transform(), MovementType::Clamped);
    RectTransform& pagerRect = RectTransform::create("pager", outer.content);
    pagerRect.setAnchors({0, 1}, {1, 1});
    pagerRect.setPivot({0.5f, 1});
    pagerRect.setSizeDelta({0, 300});
    Pager& pager = pagerRect.gameObject().addComponent<Pager>();
    pager.vertical = false;
    pager.movementType = MovementType::Unrestricted;
    pager.inertia = false;
    RectTransform& pages = RectTransform::create("pages", &pagerRect);
    pages.setSizeDelta({1200, 300});
    pager.content = &pages;
    // The pager has no graphic of its own, so this image gives the pointer something to hit inside
    // it.
    box("hit", pagerRect, {0, 0}, {400, 300});

    // The outer view's top edge is at 960 + 300, and the pager hangs 300 high from it, so 150
    // below that edge is the pager's middle.
    const glm::vec2 inPager(540, 960 + 300 - 150);
    drag(inPager, inPager + glm::vec2(-150, 10));
    EXPECT_NEAR(pages.anchoredPosition().x, -150.f, 0.5f) << "horizontal drag pages";
    EXPECT_NEAR(outer.content->anchoredPosition().y, 0.f, 0.01f);

    // The outer list has not moved yet, so the same point still lies in the pager. The first of
    // the five moves is (2, 40), which is mostly vertical.
    drag(inPager, inPager + glm::vec2(10, 200));
    EXPECT_NEAR(pages.anchoredPosition().x, -150.f, 0.5f) << "vertical drag leaves the pager";
    EXPECT_NEAR(outer.content->anchoredPosition().y, 200.f, 0.5f) << "and scrolls the outer list";
}
