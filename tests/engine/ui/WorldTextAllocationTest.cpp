// Text in the world, drawn every frame, does not touch the heap: steady labels in their plane and facing the
// camera, a swinging one, a figure rewritten every frame from a reused buffer and a text set again unchanged.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/WorldText.h"

#include <fmt/format.h>

#include <string_view>

using namespace engine;

namespace {

struct Swing : Component {
    float angle = 0.f;
    void Update() override {
        angle += 1.f;
        transform().setLocalEulerAngles({0.f, 0.f, angle});
    }
};

struct Counter : Component {
    WorldText* text = nullptr;
    int value = 0;
    char buffer[16] = {};
    void Update() override {
        const auto written = fmt::format_to_n(buffer, sizeof buffer, "+{0}", ++value);
        text->setText(std::string_view(buffer, written.size));
    }
};

struct Repeat : Component {
    WorldText* text = nullptr;
    void Update() override { text->setText("x5"); }
};

}  // namespace

TEST_F(EngineTest, SteadyFramesWithWorldTextMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    FontPtr font = Font::load("Inter-Bold");
    if (!font) GTEST_SKIP() << "the UI font is not in the build's assets";
    GameObject::create("Camera").addComponent<Camera>();
    const auto place = [&](const char* name, glm::vec3 at) -> WorldText& {
        GameObject& o = GameObject::create(name);
        o.transform().setPosition(at);
        WorldText& t = o.addComponent<WorldText>();
        t.font = font;
        t.outline = true;
        t.shadow = true;
        return t;
    };
    for (int i = 0; i < 8; ++i) place("gate", {-3.f + static_cast<float>(i), 0.f, 10.f + 5.f * i}).setText("x2");
    place("swinging", {0.f, 1.f, 12.f}).gameObject().addComponent<Swing>();
    WorldText& score = place("score", {0.f, -1.f, 6.f});
    score.billboard = true;
    score.gameObject().addComponent<Counter>().text = &score;
    WorldText& again = place("again", {1.f, 1.f, 8.f});
    again.gameObject().addComponent<Repeat>().text = &again;

    const auto frames = [](int count) {
        for (int i = 0; i < count; ++i) {
            step(1, 1.f / 60.f);
            Graphics::renderFrame(540, 960);
        }
    };
    frames(120);  // warm-up: the draw list reaches its size, the counter its widest figure so far
    ASSERT_GT(Graphics::lastFrameStats().glyphs, 8 * 2);
    const std::size_t before = allocations::count();
    frames(600);
    EXPECT_EQ(allocations::count() - before, 0u);
    EXPECT_EQ(score.text(), "+720");
}
