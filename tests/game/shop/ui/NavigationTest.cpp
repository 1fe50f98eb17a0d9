/*
 * Sends drags, taps and page calls through the shop's paging controls and checks where they come
 * to rest. The first fixture builds a bare three-page pager and collects the pages it reports. The
 * second builds a whole shop from a small catalogue and follows a change of page or category
 * through the pager, the dots, the title and the tabs. Animations advance by the frames a test
 * steps through, so a value read straight after a call shows its immediate effect, and one read
 * some frames later shows the animation under way or finished.
 */
#include "ShopUiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/shop/ui/CategoryButton.h"
#include "game/shop/ui/ScrollRectSwipe.h"
#include "game/shop/ui/ShopCategoryButtons.h"
#include "game/shop/ui/ShopDots.h"

using namespace Pelkin::Shop;
using Pelkin::Visual::UI::ScrollRectSwipe;

namespace {

class PagerTest : public ShopUiTest {
protected:
    // A 900 px wide pager with three pages side by side, centred on a 1080 × 1920 screen.
    ScrollRectSwipe& makePager() {
        engine::Canvas& canvas = makeCanvas();
        engine::RectTransform& view = engine::RectTransform::create("view", &canvas.transform());
        view.setSizeDelta({900, 600});
        view.gameObject().addComponent<engine::Image>();
        ScrollRectSwipe& pager = view.gameObject().addComponent<ScrollRectSwipe>();
        pager.vertical = false;
        engine::RectTransform& content = engine::RectTransform::create("content", &view);
        // Anchor and pivot both sit on the left edge, so the content's x is 0 on page 0 and -900
        // times the index on the others; the tests read the resting page from that number.
        content.setAnchors({0, 0.5f}, {0, 0.5f});
        content.setPivot({0, 0.5f});
        content.setSizeDelta({2700, 600});
        content.setAnchoredPosition({0, 0});
        for (int i = 0; i < 3; ++i) {
            engine::RectTransform& page = engine::RectTransform::create("page", &content);
            page.setAnchors({0, 0.5f}, {0, 0.5f});
            page.setPivot({0, 0.5f});
            page.setSizeDelta({900, 600});
            page.setAnchoredPosition({900.f * static_cast<float>(i), 0});
        }
        pager.content = &content;
        pager.OnPageChanged.subscribe([this](int page) { reported.push_back(page); });
        // The pager gets its first frame only after the content, the pages and the subscriber are
        // in place.
        step(1, 1.f / 60.f);
        return pager;
    }
    // Page numbers in the order the pager reported them; a test that makes several pagers has to
    // clear it in between.
    std::vector<int> reported;
};

// Speed and distance both count. 220 px in 3 frames is about 4400 px/s and turns the page although
// it is short of the 450 px middle; 300 px over a second goes back, and 560 px over a second goes
// on. The fling covers 1700 px, nearly two pages, and still turns just one.
TEST_F(PagerTest, ReleasesSnapToThePageTheGestureMeans) {
    struct Case {
        const char* gesture;
        float distance;  // leftwards, in pixels
        int moves;       // one per frame at 60 frames per second
        int page;
    };
    const Case cases[] = {
        {"quick short flick", 220, 3, 1},
        {"slow drag short of the middle", 300, 60, 0},
        {"slow drag past the middle", 560, 60, 1},
        {"fast long fling", 1700, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        ScrollRectSwipe& pager = makePager();
        const glm::vec2 start(800, 960);
        drag(start, start - glm::vec2(c.distance, 0), c.moves);
        // Reading back() of an empty vector is undefined, so a pager that reported nothing has to
        // stop the test here.
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), c.page);
        // A second and a half, enough for the snap to end; the position must then be the page's
        // own and not merely near it.
        step(90, 1.f / 60.f);
        EXPECT_FLOAT_EQ(pager.content->anchoredPosition().x, -900.f * static_cast<float>(c.page));
        EXPECT_FALSE(pager.IsAnimating());
        engine::FrameLoop::shutdown();
        // Two cases in a row expect page 1, so a page left over from the first would hide a second
        // pager that reports nothing.
        reported.clear();
    }
}

// With three pages the indices run from 0 to 2, so 5 becomes 2 and -3 becomes 0, and the report
// carries the clamped number. Passing true jumps, which is why the position is read without a
// step; passing false reports at once but needs frames to arrive.
TEST_F(PagerTest, ChangePageClampsAndReportsThePageItWentTo) {
    ScrollRectSwipe& pager = makePager();
    pager.ChangePage(5, true);
    EXPECT_EQ(reported.back(), 2);
    EXPECT_EQ(pager.CurrentPage, 2);
    EXPECT_FLOAT_EQ(pager.content->anchoredPosition().x, -1800.f);
    pager.ChangePage(-3, false);
    EXPECT_EQ(reported.back(), 0);
    step(60, 1.f / 60.f);
    EXPECT_FLOAT_EQ(pager.content->anchoredPosition().x, 0.f);
    // A switched-off pager ignores the player.
    pager.m_Interactable = false;
    // 600 px in three frames is longer and faster than the flick that turns a page in the test
    // above, so only the switch can hold the pager still.
    drag({800, 960}, {200, 960}, 3);
    step(30, 1.f / 60.f);
    EXPECT_FLOAT_EQ(pager.content->anchoredPosition().x, 0.f);
}

class ShopNavigationTest : public ShopUiTest {
protected:
    // Category 0: three pages of two balls (one unlocked); category 1: one page of trails.
    void SetUp() override {
        ShopUiTest::SetUp();
        // The second number is the page's id, and items name their page by that id, not by
        // category or position. Category 0 holds the ids 0, 2 and 3, so its page at index 1 is id
        // 2, and the items given page 1 are the trails.
        test.addPage(0, 0, "Classics");
        test.addPage(0, 2, "");
        test.addPage(0, 3, "Specials");
        test.addPage(1, 1, "Trails");
        test.addItem(0, 0, Label::Ball, 1);
        test.addItem(0, 1, Label::Ball);
        test.addItem(2, 2, Label::Ball);
        test.addItem(2, 3, Label::Ball);
        test.addItem(3, 4, Label::Ball);
        test.addItem(3, 5, Label::Ball);
        test.addItem(1, 100, Label::Trail, 1);
        test.addItem(1, 101, Label::Trail);
        screen = buildShop(test);
        // The dots are inactive until a category is shown, so the search has to include inactive
        // objects.
        dots = screen.visual->transform().root().gameObject().getComponentInChildren<UI::ShopDots>(true);
        buttons = screen.visual->transform().root().gameObject().getComponentInChildren<UI::ShopCategoryButtons>(true);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_TRUE(dots && buttons);
    }
    // Gives a different text for a hidden row and for a missing one, so a failed comparison tells
    // which it was. The label is expected on the row's first child.
    std::string title() const {
        for (engine::Transform* child : screen.visual->transform().children())
            if (child->gameObject().name() == "titleRow")
                return child->gameObject().activeSelf()
                           ? child->child(0)->gameObject().getComponent<engine::Label>()->text()
                           : "(hidden)";
        return "(none)";
    }
    // Finds the filled dot by its sprite. The result is -1 when no dot is filled, and the last one
    // when several are.
    int filledDot() const {
        int filled = -1;
        for (std::size_t i = 0; i < dots->icons.size(); ++i)
            if (dots->icons[i]->sprite == dots->circleSprite) filled = static_cast<int>(i);
        return filled;
    }
    TestCatalogue test;
    UI::ShopDots* dots = nullptr;
    UI::ShopCategoryButtons* buttons = nullptr;
};

TEST_F(ShopNavigationTest, DotsTitleAndTabsFollowTheCategoryAndThePage) {
    ASSERT_EQ(buttons->categoryButtons.size(), 2u);
    EXPECT_FALSE(dots->gameObject().activeSelf()) << "hidden until a category is shown";
    Shop::Show(nullptr);
    step(1, 1.f / 60.f);
    EXPECT_TRUE(dots->gameObject().activeSelf());
    ASSERT_EQ(dots->dots.size(), 3u);
    EXPECT_EQ(filledDot(), 0);
    EXPECT_EQ(title(), "Classics");
    EXPECT_FALSE(buttons->categoryButtons[0]->button->interactable()) << "the open category's tab";
    EXPECT_TRUE(buttons->categoryButtons[1]->button->interactable());
    EXPECT_EQ(screen.pager->movementType, engine::MovementType::Elastic);

    // An immediate change, so dots, title and the category's own index must have followed before
    // any frame runs.
    screen.pager->ChangePage(1, true);
    EXPECT_EQ(filledDot(), 1);
    EXPECT_EQ(title(), "(hidden)") << "an unnamed page hides the title row";
    EXPECT_EQ(screen.visual->CurrentCategory()->CurrentPageIndex, 1);

    // The trails tab, tapped: one page, so no dots (the three dot objects stay) and no rubber band.
    tap(centreOf(buttons->categoryButtons[1]->transform()));
    EXPECT_EQ(screen.visual->CurrentCategory()->Category->name, "category 1");
    EXPECT_FALSE(dots->gameObject().activeSelf());
    EXPECT_EQ(dots->dots.size(), 3u);
    EXPECT_EQ(screen.pager->movementType, engine::MovementType::Clamped);
    EXPECT_EQ(title(), "Trails");
    EXPECT_TRUE(buttons->categoryButtons[0]->button->interactable());
    EXPECT_FALSE(buttons->categoryButtons[1]->button->interactable());

    // Back to the balls: the page last shown comes back.
    tap(centreOf(buttons->categoryButtons[0]->transform()));
    EXPECT_EQ(screen.visual->CurrentCategory()->CurrentPageIndex, 1);
    EXPECT_EQ(filledDot(), 1);
    // One page to the left is one pager width, taken from the live layout so that the check holds
    // whatever size the screen gives the pager.
    EXPECT_FLOAT_EQ(screen.pager->content->anchoredPosition().x,
                    -static_cast<engine::RectTransform&>(screen.pager->transform()).size().x);
}

TEST_F(ShopNavigationTest, TheOpenTabReadsAsChosenAndASwitchBringsTheNewGridInFromItsSide) {
    UI::CategoryButton& balls = *buttons->categoryButtons[0];
    UI::CategoryButton& trails = *buttons->categoryButtons[1];
    Shop::Show(nullptr);
    // Half a second for the opening to settle, so that the tabs are read at rest: 1 for the open
    // one, 0 for the other.
    step(30, 1.f / 60.f);
    // The open tab is solid and untinted although it takes no taps; the other one is see-through.
    EXPECT_FALSE(balls.button->interactable());
    EXPECT_EQ(balls.Selection(), 1.f);
    EXPECT_EQ(trails.Selection(), 0.f);
    EXPECT_EQ(balls.face->color.a, 1.f);
    EXPECT_LT(trails.face->color.a, 0.5f);
    EXPECT_EQ(balls.button->tintMultiply(), glm::vec3(1.f)) << "not darkened as a disabled button";
    EXPECT_EQ(balls.button->tintSaturation(), 1.f) << "not greyed as a disabled button";

    engine::CanvasGroup& grid = *screen.visual->categorySwitchGroup;
    auto& gridRect = static_cast<engine::RectTransform&>(grid.transform());
    // Noted before any switch; the slides below are measured against it and have to end exactly on
    // it.
    const float rest = gridRect.anchoredPosition().x;
    EXPECT_EQ(grid.alpha, 1.f);
    // The tab to the right: its grid comes in from the right, fading in, while the tabs trade looks.
    tap(centreOf(trails.transform()));
    // Three frames, 0.05 s, land in the middle of the switch: position, alpha and both tabs must
    // be between their end values.
    step(3, 1.f / 60.f);
    EXPECT_GT(gridRect.anchoredPosition().x, rest + 1.f);
    EXPECT_GT(grid.alpha, 0.f);
    EXPECT_LT(grid.alpha, 1.f);
    EXPECT_GT(trails.Selection(), 0.f);
    EXPECT_LT(trails.Selection(), 1.f);
    EXPECT_LT(balls.Selection(), 1.f);
    // 18 frames, or 0.3 s, after the tap everything has to be exactly at its end value, with no
    // remainder left by the easing.
    step(15, 1.f / 60.f);
    EXPECT_EQ(gridRect.anchoredPosition().x, rest);
    EXPECT_EQ(grid.alpha, 1.f);
    EXPECT_EQ(trails.Selection(), 1.f);
    EXPECT_EQ(balls.Selection(), 0.f);
    // Back to the tab on the left: from the left.
    tap(centreOf(balls.transform()));
    step(3, 1.f / 60.f);
    EXPECT_LT(gridRect.anchoredPosition().x, rest - 1.f);

    // Closing and opening the shop is no switch: the grid is simply in place.
    Shop::Hide();
    step(20, 1.f / 60.f);
    // The balls were open before, so this does change the category; the grid must be in place
    // without a step all the same.
    Shop::Show(Shop::GetCategory(1));
    EXPECT_EQ(gridRect.anchoredPosition().x, rest);
    EXPECT_EQ(grid.alpha, 1.f);
}

}  // namespace
