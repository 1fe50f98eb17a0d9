// Text in the world: glyph layout (alignment, lines, blanks, glyphs the font lacks) with a font of known
// metrics, and how the renderer places, culls and orders the glyphs among the world's transparent things.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/ui/WorldText.h"

#include <string>

using namespace engine;

namespace {

// Every printable glyph a full 20 × 30 box standing on the baseline 2 px right of the pen, advancing 24;
// a space advances 16; the snowman is not in the font.
class BoxGlyphs final : public GlyphSource {
public:
    float ascent() const override { return 48.f; }
    float descent() const override { return 16.f; }
    float lineHeight() const override { return 72.f; }
    bool render(char32_t codepoint, GlyphBitmap& out) override {
        if (codepoint == U'\u2603') return false;
        out = GlyphBitmap{};
        if (codepoint == U' ') {
            out.advance = 16.f;
            return true;
        }
        out.width = 20;
        out.height = 30;
        out.left = 2;
        out.top = 30;
        out.advance = 24.f;
        out.coverage.assign(20 * 30, 255);
        return true;
    }
    float kerning(char32_t, char32_t) override { return 0.f; }
};

// Made once: each font takes room in the shared atlas for the whole process.
const FontPtr& boxFont() {
    static const FontPtr font = Font::fromSource("Boxes", std::make_unique<BoxGlyphs>());
    return font;
}

// A box glyph's quad reaches past its ink by the field's margin: 9 base pixels each side.
constexpr float kMargin = Font::kSpread + 1.f;

class WorldTextTest : public EngineTest {
protected:
    WorldText& text(const std::string& content, glm::vec3 at = {0.f, 0.f, 10.f}) {
        GameObject& o = GameObject::create("Sign");
        o.transform().setPosition(at);
        WorldText& t = o.addComponent<WorldText>();
        t.font = boxFont();
        t.size = 32.f;  // half the base size: every base pixel is half a unit
        t.setText(content);
        return t;
    }
    static DrawList frame() {
        DrawList list;
        Graphics::buildDrawList(540, 960, list);
        return list;
    }
};

}  // namespace

TEST_F(WorldTextTest, LaysGlyphsOutAroundTheAnchor) {
    constexpr float s = 0.5f;
    const struct Case {
        const char* name;
        const char* text;
        TextAnchor anchor;
        std::size_t quads;
        glm::vec2 blockMin, blockMax;
        glm::vec2 firstQuadMin;  // checked when there are quads
    } cases[] = {
        {"empty", "", TextAnchor::MiddleCenter, 0, {0, 0}, {0, 0}, {}},
        {"one glyph, centred",
         "A",
         TextAnchor::MiddleCenter,
         1,
         {-12 * s, -32 * s},
         {12 * s, 32 * s},
         // baseline 16 below the middle (ascent 48 of a 64 line box); the box 2 right of the pen
         {(-12 + 2 - kMargin) * s, (-16 - kMargin) * s}},
        {"two glyphs, centred",
         "AB",
         TextAnchor::MiddleCenter,
         2,
         {-24 * s, -32 * s},
         {24 * s, 32 * s},
         {(-24 + 2 - kMargin) * s, (-16 - kMargin) * s}},
        {"two glyphs, left",
         "AB",
         TextAnchor::MiddleLeft,
         2,
         {0, -32 * s},
         {48 * s, 32 * s},
         {(2 - kMargin) * s, (-16 - kMargin) * s}},
        {"two glyphs, right, standing on the anchor",
         "AB",
         TextAnchor::LowerRight,
         2,
         {-48 * s, 0},
         {0, 64 * s},
         {(-48 + 2 - kMargin) * s, (16 - kMargin) * s}},
        {"a blank takes room but has no quad",
         "A B",
         TextAnchor::MiddleLeft,
         2,
         {0, -32 * s},
         {64 * s, 32 * s},
         {(2 - kMargin) * s, (-16 - kMargin) * s}},
        {"two lines hang from the anchor, each centred",
         "AB\nC",
         TextAnchor::UpperCenter,
         3,
         {-24 * s, -(64 + 72) * s},
         {24 * s, 0},
         {(-24 + 2 - kMargin) * s, (-48 - kMargin) * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldText& t = text(c.text);
        t.alignment = c.anchor;
        ASSERT_EQ(t.glyphs().size(), c.quads);
        EXPECT_NEAR(t.blockMin().x, c.blockMin.x, 1e-4f);
        EXPECT_NEAR(t.blockMin().y, c.blockMin.y, 1e-4f);
        EXPECT_NEAR(t.blockMax().x, c.blockMax.x, 1e-4f);
        EXPECT_NEAR(t.blockMax().y, c.blockMax.y, 1e-4f);
        if (c.quads > 0) {
            EXPECT_NEAR(t.glyphs()[0].min.x, c.firstQuadMin.x, 1e-4f);
            EXPECT_NEAR(t.glyphs()[0].min.y, c.firstQuadMin.y, 1e-4f);
            EXPECT_NEAR(t.glyphs()[0].max.x - t.glyphs()[0].min.x, (20 + 2 * kMargin) * s, 1e-4f);
        }
    }
    // The second line's C sits one line distance (72) below the first baseline, centred on its own.
    WorldText& lines = text("AB\nC");
    lines.alignment = TextAnchor::UpperCenter;
    EXPECT_NEAR(lines.glyphs()[2].min.x, (-12 + 2 - kMargin) * s, 1e-4f);
    EXPECT_NEAR(lines.glyphs()[2].min.y, (-48 - 72 - kMargin) * s, 1e-4f);
}

TEST_F(WorldTextTest, AGlyphTheFontLacksIsLeftBlankWithOneWarning) {
    LogCapture log;
    WorldText& t = text("A\u2603B");
    t.alignment = TextAnchor::MiddleLeft;
    ASSERT_EQ(t.glyphs().size(), 2u);
    // The snowman stands in as a space: B starts 24 + 16 along.
    EXPECT_NEAR(t.glyphs()[1].min.x, (40 + 2 - kMargin) * 0.5f, 1e-4f);
    EXPECT_EQ(log.count(LogLevel::Warning, "no glyph for U+2603"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "\"Sign\""), 1) << "the line names the object";
    // Drawing it frame after frame or setting the same text again does not repeat the warning.
    frame();
    t.setText("A\u2603B");
    frame();
    EXPECT_EQ(log.count(LogLevel::Warning), 1);

    WorldText& orphan = text("x2");
    orphan.font = nullptr;
    EXPECT_TRUE(orphan.glyphs().empty());
    EXPECT_EQ(log.count(LogLevel::Warning, "no font"), 1);
}

TEST_F(WorldTextTest, TheRendererPlacesTheGlyphsInThePlaneOrFacingTheCamera) {
    Camera& camera = GameObject::create("Camera").addComponent<Camera>();
    WorldText& sign = text("AB");
    DrawList list = frame();
    ASSERT_EQ(list.glyphBatches.size(), 1u);
    ASSERT_EQ(list.glyphVertices.size(), 2u * 6u);
    // The first corner is the first quad's lower left, in the sign's plane at z 10.
    const GlyphQuad first = sign.glyphs()[0];
    EXPECT_NEAR(list.glyphVertices[0].position.x, first.min.x, 1e-4f);
    EXPECT_NEAR(list.glyphVertices[0].position.y, first.min.y, 1e-4f);
    EXPECT_NEAR(list.glyphVertices[0].position.z, 10.f, 1e-4f);
    EXPECT_EQ(Graphics::lastFrameStats().glyphs, 2);

    sign.shadow = true;
    EXPECT_EQ(frame().glyphVertices.size(), 2u * 2u * 6u) << "a shadow layer under the glyphs";
    sign.shadow = false;

    // Turned away, text in its plane would read mirrored: it is not drawn. A billboard still is.
    sign.transform().setEulerAngles({0.f, 180.f, 0.f});
    EXPECT_TRUE(frame().glyphBatches.empty());
    sign.billboard = true;
    EXPECT_EQ(frame().glyphBatches.size(), 1u);

    // A billboard stays upright on screen however the camera rolls: its top is above its bottom.
    camera.transform().setEulerAngles({0.f, 0.f, 90.f});
    list = frame();
    ASSERT_EQ(list.glyphVertices.size(), 2u * 6u);
    const glm::vec3 bottom = camera.worldToScreenPoint(list.glyphVertices[0].position, 540, 960);
    const glm::vec3 top = camera.worldToScreenPoint(list.glyphVertices[1].position, 540, 960);
    EXPECT_GT(top.y - bottom.y, 10.f);
    EXPECT_NEAR(top.x, bottom.x, 0.5f);

    // Out of sight, switched off, empty or faded out: nothing to draw.
    const struct {
        const char* name;
        void (*apply)(WorldText&);
    } hidden[] = {
        {"behind the camera",
         [](WorldText& t) {
             t.transform().setPosition({0.f, 0.f, -10.f});
         }},
        {"far to the side",
         [](WorldText& t) {
             t.transform().setPosition({40.f, 0.f, 10.f});
         }},
        {"inactive", [](WorldText& t) { t.gameObject().setActive(false); }},
        {"disabled", [](WorldText& t) { t.setEnabled(false); }},
        {"empty", [](WorldText& t) { t.setText(""); }},
        {"faded out", [](WorldText& t) { t.alpha = 0.f; }},
    };
    camera.transform().setEulerAngles({0.f, 0.f, 0.f});
    for (const auto& h : hidden) {
        SCOPED_TRACE(h.name);
        WorldText& t = text("AB");
        frame();
        ASSERT_EQ(Graphics::lastFrameStats().glyphs, 4) << "the billboard's and this one's";
        h.apply(t);
        frame();
        EXPECT_EQ(Graphics::lastFrameStats().glyphs, 2);
        t.gameObject().setActive(false);
    }
}

TEST_F(WorldTextTest, TextIsDrawnAmongTheGlassByDistanceSoNearerGlassTintsIt) {
    GameObject::create("Camera").addComponent<Camera>();
    const MeshPtr panel = meshes::cube();
    auto glass = Material::make("glass", ShaderKind::Lit, glm::vec4(1.f, 1.f, 1.f, 0.4f));
    glass->blend = BlendMode::Transparent;
    auto solid = Material::make("solid", ShaderKind::Lit, glm::vec4(1.f));
    for (float z : {12.f, 22.f}) {
        GameObject& o = GameObject::create("Glass");
        o.transform().setPosition({0.f, 0.f, z});
        o.addComponent<MeshRenderer>(panel, glass);
    }
    GameObject& wall = GameObject::create("Wall");
    wall.transform().setPosition({0.f, 0.f, 30.f});
    wall.addComponent<MeshRenderer>(panel, solid);
    text("far", {0.f, 0.f, 21.5f});
    text("near", {0.f, 0.f, 11.5f});
    text("nearest", {0.f, 0.f, 5.f});
    text("over", {0.f, 0.f, 25.f}).depthTest = false;

    DrawList list = frame();
    // The wall, then far glass, far text, near glass, near and nearest text (one batch: nothing between).
    ASSERT_EQ(list.batches.size(), 3u) << "the glass panels are split by the text between them";
    EXPECT_EQ(list.batches[0].state.blend, BlendMode::Opaque);
    // Text drawn over the world comes last, however far it is.
    ASSERT_EQ(list.glyphBatches.size(), 3u);
    EXPECT_EQ(list.glyphBatches[0].beforeBatch, 2u);
    EXPECT_EQ(list.glyphBatches[1].beforeBatch, 3u) << "after every mesh batch";
    EXPECT_EQ(list.glyphBatches[2].beforeBatch, GlyphBatch::kOverTheWorld);
    EXPECT_FALSE(list.glyphBatches[2].depthTest);
    EXPECT_EQ(list.glyphBatches[0].vertexCount, 3u * 6u);
    EXPECT_EQ(list.glyphBatches[1].vertexCount, (4u + 7u) * 6u);
    EXPECT_EQ(list.glyphBatches[2].vertexCount, 4u * 6u);
    EXPECT_EQ(list.drawCalls(), 6);
}
