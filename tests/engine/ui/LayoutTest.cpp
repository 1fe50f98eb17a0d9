// Layout groups: grid cells, rows with preferred widths, forced rebuilds.

#include "UiTestScene.h"

#include "engine/ui/Layout.h"

using namespace engine;

namespace {

// Checks where layout groups put their children and what sizes they give them, mostly by comparing
// top-left corners, which worldCorners returns at index 1. Positions are read only after a layout
// has run, either through LayoutRebuilder::forceRebuildLayoutImmediate or through the frame's pass
// in step(). The canvases match the 1080 × 1920 reference, so world distances equal layout units.
// With y pointing up, offsets down from a group's top edge are negative.
glm::vec2 topLeft(const RectTransform& r) { return glm::vec2(r.worldCorners()[1]); }

}  // namespace

TEST_F(UiTest, GridPlacesCellsRowByRowInsideThePadding) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        // Number of fixed columns or rows; 0 for Flexible, where the width decides.
        int count;
        TextAnchor alignment;
        // Columns, then rows: five children in two columns give {2, 3}.
        glm::ivec2 shape;
        glm::vec2 firstCell;  // top-left of child 0 relative to the grid's top-left
        glm::vec2 lastCell;   // of child 4
    };
    // Grid 330 wide: cells 100 × 80, spacing 10 × 20, padding left 5, top 7.
    const Case cases[] = {
        {"flexible fits three columns",
         GridLayoutGroup::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         {3, 2},
         {5, -7},
         {5 + 110, -7 - 100}},
        {"two fixed columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         {2, 3},
         {5, -7},
         {5, -7 - 200}},
        {"two fixed rows",
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         {3, 2},
         {5, -7},
         {5 + 110, -7 - 100}},
        {"centred",
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         TextAnchor::UpperCenter,
         {2, 3},
         {5 + (325 - 210) / 2.f, -7},
         {5 + (325 - 210) / 2.f, -7 - 200}},
    };
    // The left padding leaves 330 - 5 = 325 units. Three columns need 3 * 100 + 2 * 10 = 320 and a
    // fourth would need 430, so the flexible grid has three. Child 4 then sits in the second row
    // and second column, one step of 110 right and 100 down; with two columns it opens the third
    // row, 200 down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::shutdown();
        Canvas& canvas = makeCanvas({1080, 1920});
        RectTransform& gridRect = place("grid", canvas.transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {330, 600});
        GridLayoutGroup& grid = gridRect.gameObject().addComponent<GridLayoutGroup>();
        grid.cellSize = {100, 80};
        grid.spacing = {10, 20};
        grid.padding.left = 5;
        grid.padding.top = 7;
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        // Centring shares out what the columns leave free: two take 210 of the 325, so the first
        // cell moves right by 57.5 to 62.5.
        grid.childAlignment = c.alignment;
        RectTransform* kids[5];
        for (auto*& k : kids) k = &RectTransform::create("cell", &gridRect);
        RectTransform::create("hidden", &gridRect).gameObject().setActive(false);
        LayoutRebuilder::forceRebuildLayoutImmediate(gridRect);
        EXPECT_EQ(grid.gridShape(), c.shape);
        // Measured from the grid's own corner, so the expected values do not depend on where the
        // grid lies on the canvas.
        const glm::vec2 origin = topLeft(gridRect);
        const glm::vec2 first = topLeft(*kids[0]) - origin, last = topLeft(*kids[4]) - origin;
        EXPECT_NEAR(first.x, c.firstCell.x, 0.01f);
        EXPECT_NEAR(first.y, c.firstCell.y, 0.01f);
        EXPECT_NEAR(last.x, c.lastCell.x, 0.01f);
        EXPECT_NEAR(last.y, c.lastCell.y, 0.01f);
        // The test gives the cells no size, so this one comes from the grid.
        EXPECT_EQ(kids[3]->size(), glm::vec2(100, 80));
    }
}

TEST_F(UiTest, RowUsesPreferredWidthsAndSharesTheSurplus) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& rowRect = place("row", canvas.transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 200});
    HorizontalLayoutGroup& row = rowRect.gameObject().addComponent<HorizontalLayoutGroup>();
    row.spacing = 20;
    row.padding = {10, 10, 10, 10};
    row.childControlWidth = true;
    row.childControlHeight = true;
    // Neither child names a preferred height; expansion gives them the row's 200 less 10 of
    // padding at each end, which is 180.
    row.childForceExpandHeight = true;
    RectTransform& a = RectTransform::create("a", &rowRect);
    a.gameObject().addComponent<LayoutElement>().preferredWidth = 300;
    RectTransform& b = RectTransform::create("b", &rowRect);
    LayoutElement& be = b.gameObject().addComponent<LayoutElement>();
    be.preferredWidth = 200;
    // Only b is flexible, so it takes all that is left: 1000 - 20 padding - 20 spacing - 300 =
    // 660, well above its preferred 200.
    be.flexibleWidth = 1;
    step();  // the frame's layout pass
    EXPECT_NEAR(a.size().x, 300.f, 0.01f);
    EXPECT_NEAR(b.size().x, 1000.f - 20 - 20 - 300, 0.01f) << "the flexible child takes the rest";
    EXPECT_NEAR(a.size().y, 180.f, 0.01f);
    EXPECT_NEAR(topLeft(b).x - topLeft(rowRect).x, 10 + 300 + 20, 0.01f);

    // A change is picked up at once by a forced rebuild, before the frame's pass.
    a.gameObject().getComponent<LayoutElement>()->preferredWidth = 100;
    LayoutRebuilder::forceRebuildLayoutImmediate(rowRect);
    EXPECT_NEAR(topLeft(b).x - topLeft(rowRect).x, 10 + 100 + 20, 0.01f);
    // The preferred size adds up preferred widths, so b counts as 200 here and not as the
    // stretched width it was given.
    EXPECT_NEAR(row.preferredLayoutSize().x, 10 + 100 + 20 + 200 + 10, 0.01f);
}

TEST_F(UiTest, ContentSizeFitterGrowsAVerticalListWithItsChildren) {
    Canvas& canvas = makeCanvas({1080, 1920});
    // Anchored to the canvas's top edge with the pivot on top, so the list keeps its top at 1920
    // and grows downwards.
    RectTransform& list = place("list", canvas.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    VerticalLayoutGroup& column = list.gameObject().addComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    list.gameObject().addComponent<ContentSizeFitter>();
    // The column is not told to control heights, so each item keeps its own 120 and the next one
    // starts 130 lower.
    for (int i = 0; i < 4; ++i) RectTransform::create("item", &list).setSizeDelta({200, 120});
    LayoutRebuilder::forceRebuildLayoutImmediate(list);
    EXPECT_NEAR(list.size().y, 4 * 120 + 3 * 10, 0.01f);
    // The fourth item lies below three others with their gaps: 1920 - 390 = 1530.
    EXPECT_NEAR(topLeft(static_cast<RectTransform&>(*list.child(3))).y, 1920 - 3 * 130, 0.01f);
}
