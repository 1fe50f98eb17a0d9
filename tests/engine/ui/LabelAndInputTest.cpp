// Text layout with the real UI font, and the input field's editing rules.

#include "UiTestScene.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiMeshBuilder.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Screen extents of everything a label draws.
struct Extent {
    // Start inside out so that the first vertex sets both; a label that draws nothing leaves max
    // below min.
    glm::vec2 min{1e9f}, max{-1e9f};
};

// Fills a list from this one label instead of the whole UI, so nothing else widens the extents.
// The matrix is set before populate so that the vertices come out in world space, which equals
// screen pixels on the 1080 × 1920 canvas used here.
Extent drawnExtent(Label& label) {
    UiDrawList list;
    UiMeshBuilder b(list);
    b.setMatrix(label.transform().localToWorldMatrix());
    label.populate(b);
    Extent e;
    for (const UiVertex& v : list.vertices) {
        e.min = glm::min(e.min, v.position);
        e.max = glm::max(e.max, v.position);
    }
    return e;
}

class LabelTest : public UiTest {
protected:
    // Skipping in SetUp keeps the test body from running, so the tests can use the font without
    // checking it.
    void SetUp() override {
        UiTest::SetUp();
        font = Font::load("Inter-Bold");
        if (!font) GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
    }
    // Anchors and pivot are all centred, so directly under a 1080 × 1920 canvas the label's middle
    // is at (540, 960).
    Label& label(Transform& parent, glm::vec2 size, const char* text, float fontSize) {
        RectTransform& r = place("label", parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, size);
        Label& l = r.gameObject().addComponent<Label>();
        l.font = font;
        l.fontSize = fontSize;
        l.setText(text);
        return l;
    }
    FontPtr font;
};

// The glyph quads carry the distance field's margin around the ink.
float margin(float fontSize) { return (Font::kSpread + 1.f) * fontSize / Font::kBaseSize + 0.5f; }

}  // namespace

TEST_F(LabelTest, WrapsAtSpacesAndAligns) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Label& l = label(canvas.transform(), {300, 400}, "Collect every coin on the way", 48);
    EXPECT_EQ(l.lineCount(), 1);
    EXPECT_GT(l.preferredLayoutSize().x, 300.f);
    l.wrap = true;
    EXPECT_GE(l.lineCount(), 3);
    const Extent wrapped = drawnExtent(l);
    // Glyph quads overhang the ink on both sides, hence the margin twice.
    EXPECT_LE(wrapped.max.x - wrapped.min.x, 300.f + 2 * margin(48)) << "every line fits the width";

    l.wrap = false;
    // A short word leaves room in the 300 units, so left and right alignment give clearly
    // different edges: 540 + 150 = 690 on the right and 390 on the left.
    l.setText("Shop");
    l.alignment = TextAnchor::MiddleRight;
    EXPECT_NEAR(drawnExtent(l).max.x, 540 + 150, margin(48)) << "right aligned";
    l.alignment = TextAnchor::MiddleLeft;
    EXPECT_NEAR(drawnExtent(l).min.x, 540 - 150, margin(48)) << "left aligned";
    l.alignment = TextAnchor::UpperCenter;
    EXPECT_NEAR(drawnExtent(l).max.y, 960 + 200, margin(48) + 10.f) << "top aligned";
}

TEST_F(LabelTest, ShrinkToFitLowersTheSizeUntilTheTextFits) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Label& l = label(canvas.transform(), {260, 100}, "Restore purchases", 72);
    l.shrinkToFit = true;
    l.minFontSize = 20;
    const float size = l.renderedFontSize();
    EXPECT_LT(size, 72.f);
    EXPECT_GE(size, 20.f);
    const Extent e = drawnExtent(l);
    // The margin grows with the font size, so it is computed from the shrunken size and not from
    // 72.
    EXPECT_LE(e.max.x - e.min.x, 260.f + 2 * margin(size));
    // The fit must start again from fontSize for each text; continuing from the last shrunken size
    // would keep "Go" small.
    l.setText("Go");
    EXPECT_FLOAT_EQ(l.renderedFontSize(), 72.f) << "short text keeps the full size";
}

TEST_F(LabelTest, EffectsDrawShadowAndOutlineUnderTheText) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Label& l = label(canvas.transform(), {400, 100}, "120", 96);
    // Vertex count of the text alone, taken before the effects are switched on. No matrix is set
    // because positions play no part in this test.
    const std::size_t plain = [&] {
        UiDrawList list;
        UiMeshBuilder b(list);
        l.populate(b);
        return list.vertices.size();
    }();
    l.shadow = true;
    l.outline = true;
    l.outlineColor = {0.1f, 0.1f, 0.1f, 1.f};
    UiDrawList list;
    UiMeshBuilder b(list);
    l.populate(b);
    // Shadow, outline and text each repeat the same quads, so the passes start at 0, plain and 2 *
    // plain. A wrong count must stop the test before those indices are used.
    ASSERT_EQ(list.vertices.size(), plain * 3);
    EXPECT_EQ(list.vertices[0].color, toVertexColor(l.shadowColor)) << "shadow first";
    EXPECT_GT(list.vertices[0].params.y, 0.f) << "soft";
    EXPECT_EQ(list.vertices[plain].color, toVertexColor(l.outlineColor)) << "outline next";
    EXPECT_GT(list.vertices[plain].params.x, 0.f) << "grown edge";
    EXPECT_EQ(list.vertices[2 * plain].color, toVertexColor(l.color)) << "text on top";
}

namespace {

// Counts the calls so the test can see that focusing starts the keyboard once and submitting stops
// it once.
struct FakeKeyboard : TextInputBackend {
    int starts = 0, stops = 0;
    void start(glm::vec4) override { ++starts; }
    void stop() override { ++stops; }
};

}  // namespace

TEST_F(LabelTest, InputFieldEditsWithinItsLimitAndReportsChangesAndTheEnd) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Image& fieldImage = box("field", canvas.transform(), {0, 0}, {600, 120});
    InputField& field = fieldImage.gameObject().addComponent<InputField>();
    Label& text = label(fieldImage.transform(), {560, 100}, "", 48);
    field.textComponent = &text;
    field.characterLimit = 5;
    FakeKeyboard keyboard;
    // The backend is shared by all text input and points to a local here, so it is reset to null
    // before the test ends.
    TextInput::setBackend(&keyboard);
    std::vector<std::string> changes, ends;
    field.onValueChanged.add([&](const std::string& v) { changes.push_back(v); });
    field.onEndEdit.add([&](const std::string& v) { ends.push_back(v); });

    TextInput::typed("ignored");
    EXPECT_TRUE(field.text().empty()) << "nothing is focused yet";
    // The field covers 240 to 840 by 900 to 1020, so this tap hits it and the later one at (100,
    // 100) misses.
    tap({540, 960});
    ASSERT_TRUE(field.isFocused());
    EXPECT_EQ(keyboard.starts, 1);
    TextInput::typed("Zo\xC3\xA9");  // three characters, four bytes
    TextInput::typed("\x01");        // control characters are dropped
    // The limit counts characters, not bytes: three of five are used, so "ya" goes in and "!" is
    // dropped.
    TextInput::typed("ya!");         // only two fit
    EXPECT_EQ(field.text(), "Zo\xC3\xA9ya");
    EXPECT_EQ(text.text(), field.text());
    TextInput::backspace();
    TextInput::backspace();
    TextInput::backspace();
    EXPECT_EQ(field.text(), "Zo") << "backspace removes whole characters";
    // One entry per call that altered the text, even if it added several characters. The unfocused
    // input and the control character leave none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo\xC3\xA9", "Zo\xC3\xA9ya", "Zo\xC3\xA9y", "Zo\xC3\xA9", "Zo"}));
    // Frames passing while the field is focused must not end the edit; the single entry in ends
    // comes from submit.
    step(3);
    TextInput::submit();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(keyboard.stops, 1);
    EXPECT_EQ(ends, std::vector<std::string>{"Zo"});

    tap({540, 960});
    tap({100, 100});  // a tap elsewhere ends the edit
    EXPECT_FALSE(field.isFocused());
    // The second edit is reported although its text did not change.
    EXPECT_EQ(ends.size(), 2u);
    TextInput::setBackend(nullptr);
}
