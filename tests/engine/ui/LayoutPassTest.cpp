// The frame's layout pass keeps what it found in the tree (which objects do
// layout work, each group's children and their sources) until the tree's
// structure changes. A change deep in a screen that has been laid out for a
// while must come out exactly as in the same screen built with the change and
// laid out from scratch by the full walk.

#include "UiTestScene.h"

#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A panel of three rows (the last one hidden), each fitted to its label and a fixed-width icon; a badge
/// hangs in a corner of one icon.
struct Panel {
    RectTransform* panel = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<Label*> labels;
    std::vector<LayoutElement*> icons;
    RectTransform* badge = nullptr;
};

Panel buildPanel(Transform& parent, const FontPtr& font) {
    Panel p;
    p.panel = &RectTransform::create("panel", &parent);
    p.panel->setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    p.panel->setPivot({0.5f, 1.f});
    p.panel->setSizeDelta({600, 100});
    auto& column = p.panel->gameObject().addComponent<VerticalLayoutGroup>();
    column.padding = {10, 10, 12, 12};
    column.spacing = 6;
    column.childControlHeight = true;
    p.panel->gameObject().addComponent<ContentSizeFitter>();  // height from the rows
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = RectTransform::create("row" + std::to_string(i), p.panel);
        auto& line = row.gameObject().addComponent<HorizontalLayoutGroup>();
        line.spacing = 8;
        line.childControlWidth = line.childControlHeight = true;
        ContentSizeFitter& fit = row.gameObject().addComponent<ContentSizeFitter>();
        fit.fitWidth = true;
        RectTransform& text = RectTransform::create("text", &row);
        Label& label = text.gameObject().addComponent<Label>();
        label.font = font;
        label.fontSize = 36;
        label.setText("Row " + std::to_string(i));
        RectTransform& icon = RectTransform::create("icon", &row);
        LayoutElement& element = icon.gameObject().addComponent<LayoutElement>();
        element.preferredWidth = 50;
        element.preferredHeight = 40;
        p.rows.push_back(&row);
        p.labels.push_back(&label);
        p.icons.push_back(&element);
    }
    p.badge = &RectTransform::create("badge", &p.icons[1]->transform());
    p.badge->setSizeDelta({12, 12});
    p.rows[2]->gameObject().setActive(false);
    return p;
}

/// Every active rectangle below the two roots, pairwise in walk order (a hidden one keeps whatever it had).
void expectSameLayout(const Transform& a, const Transform& b, const std::string& path) {
    ASSERT_EQ(a.gameObject().activeInHierarchy(), b.gameObject().activeInHierarchy()) << path;
    if (!a.gameObject().activeInHierarchy()) return;
    const auto& ra = static_cast<const RectTransform&>(a);
    const auto& rb = static_cast<const RectTransform&>(b);
    const UiRect x = ra.rect(), y = rb.rect();
    EXPECT_NEAR(x.width, y.width, 1e-3f) << path;
    EXPECT_NEAR(x.height, y.height, 1e-3f) << path;
    EXPECT_NEAR(ra.localPosition().x, rb.localPosition().x, 1e-3f) << path;
    EXPECT_NEAR(ra.localPosition().y, rb.localPosition().y, 1e-3f) << path;
    ASSERT_EQ(a.children().size(), b.children().size()) << path;
    for (std::size_t i = 0; i < a.children().size(); ++i)
        expectSameLayout(*a.children()[i], *b.children()[i], path + "/" + a.children()[i]->gameObject().name());
}

TEST_F(UiTest, ADeepChangeLaysOutAsTheSameScreenBuiltWithIt) {
    FontPtr font = Font::load("Inter-Bold");
    if (!font) GTEST_SKIP() << "the UI font is not in the build's assets";
    struct Case {
        const char* name;
        std::function<void(Panel&)> change;
    };
    const Case cases[] = {
        {"the parent resized",
         [](Panel& p) {
             p.panel->setSizeDelta({420, 100});
         }},
        {"a deep anchor changed",
         [](Panel& p) {
             p.badge->setAnchors({1, 1}, {1, 1});
         }},
        {"a hidden row shown", [](Panel& p) { p.rows[2]->gameObject().setActive(true); }},
        {"a row hidden", [](Panel& p) { p.rows[0]->gameObject().setActive(false); }},
        {"a longer text", [](Panel& p) { p.labels[1]->setText("Row one, much longer now"); }},
        {"an element's preferred width", [](Panel& p) { p.icons[0]->preferredWidth = 140; }},
        {"an element's preferred height", [](Panel& p) { p.icons[0]->preferredHeight = 90; }},
        {"an icon switched on as a label's neighbour",
         [](Panel& p) {
             p.icons[1]->setEnabled(false);
             p.icons[1]->setEnabled(true);
             p.labels[0]->fontSize = 60;
             p.labels[0]->setText("Row 0 again");
         }},
        {"an icon moved to another row", [](Panel& p) { p.icons[0]->transform().setParent(p.rows[1], false); }},
        {"rows reordered", [](Panel& p) { p.rows[1]->setSiblingIndex(0); }},
        {"a label added to a row",
         [](Panel& p) {
             RectTransform& text = RectTransform::create("extra", p.rows[0]);
             Label& label = text.gameObject().addComponent<Label>();
             label.font = p.labels[0]->font;
             label.fontSize = 36;
             label.setText("extra");
         }},
        {"a row destroyed", [](Panel& p) { Destroy(p.rows[0]->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::shutdown();
        Canvas& canvas = makeCanvas({1080, 1920});
        Panel live = buildPanel(canvas.transform(), font);
        step(3, 1.f / 60.f);  // laid out for a while: every cache is warm
        c.change(live);
        step(3, 1.f / 60.f);

        // The reference: off any canvas, built with the change, laid out by the full walk only.
        RectTransform& root = RectTransform::create("reference");
        root.setSizeDelta(static_cast<RectTransform&>(canvas.transform()).size());
        Panel fresh = buildPanel(root, font);
        c.change(fresh);
        step(1, 1.f / 60.f);  // a destroyed row goes at the end of the frame
        for (int i = 0; i < 3; ++i) LayoutRebuilder::forceRebuildLayoutImmediate(root);
        expectSameLayout(*live.panel, *fresh.panel, "panel");
    }
}

}  // namespace
