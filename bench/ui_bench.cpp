// Frame cost of a busy UI screen: 200 labels and 200 images in a grid inside
// a masked scroll view, laid out and turned into the frame's draw list, and its
// layout pass alone. The allocs_per_frame counter must read 0 for a steady screen.

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <array>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Counting operator new for this program only; the pairs match, which GCC
// cannot see through the inlined malloc/free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Every replacement of operator new below adds to this one counter. The benches read it before and
// after their measured loops and use only the difference, so relaxed increments are enough.
std::atomic<std::size_t> allocationCount{0};
}

// A request for zero bytes asks malloc for one, because malloc(0) may return null, which would be
// thrown here as bad_alloc.
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

struct Screen {
    std::vector<Label*> labels;
};

// Builds the scene that all benches here share. The returned label pointers do not own the labels,
// and serve the bench that rewrites the texts.
Screen build() {
    Screen s;
    UiSystem::setScreenSize({1080, 1920});
    FontPtr font = Font::load("Inter-Bold");
    RectTransform& root = RectTransform::create("Canvas");
    root.gameObject().addComponent<Canvas>();
    RectTransform& view = RectTransform::create("view", &root);
    view.stretchToParent(48);
    view.gameObject().addComponent<Image>();
    view.gameObject().addComponent<Mask>();
    ScrollRect& scroll = view.gameObject().addComponent<ScrollRect>();
    RectTransform& grid = RectTransform::create("grid", &view);
    // The anchors span the parent's width at y = 1 and the pivot lies on that same edge, so a
    // change of height moves only the opposite edge.
    grid.setAnchors({0, 1}, {1, 1});
    grid.setPivot({0.5f, 1});
    GridLayoutGroup& layout = grid.gameObject().addComponent<GridLayoutGroup>();
    layout.cellSize = {240, 110};
    layout.spacing = {8, 8};
    grid.gameObject().addComponent<ContentSizeFitter>();
    scroll.content = &grid;
    for (int i = 0; i < 200; ++i) {
        RectTransform& cell = RectTransform::create("cell", &grid);
        Image& image = cell.gameObject().addComponent<Image>();
        // Mixed content: 67 cells get the coin and 133 the rounded rectangle. Every fifth cell, 40
        // in all, is also radially filled, 14 of them coins.
        image.sprite = i % 3 == 0 ? Sprite::iconSprite(IconId::Coin) : Sprite::roundedRect(30);
        if (i % 5 == 0) {
            image.type = ImageType::Filled;
            image.fillMethod = FillMethod::Radial360;
            image.setFillAmount(0.6f);
        }
        RectTransform& text = RectTransform::create("text", &cell);
        text.stretchToParent(8);
        Label& label = text.gameObject().addComponent<Label>();
        label.font = font;
        label.fontSize = 40;
        label.shadow = i % 2 == 0;
        // The numbers run from 1000 to 1199, so every text has the same 11 characters.
        label.setText("Player " + std::to_string(1000 + i));
        s.labels.push_back(&label);
    }
    return s;
}

void BM_UiSteadyScreen200(benchmark::State& state) {
    build();
    UiDrawList list;
    // Warm-up: the first layout and the growth of the reused list happen here, before the count is
    // read.
    for (int i = 0; i < 5; ++i) {
        FrameLoop::Step(1.f / 60.f);
        UiSystem::buildDrawList(list);
    }
    const std::size_t before = allocationCount.load();
    for (auto _ : state) {
        FrameLoop::Step(1.f / 60.f);
        UiSystem::buildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // The right side of an assignment is evaluated first, so an allocation made by inserting the
    // counter's name is not in the figure.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
    // Both sizes describe the list as the last measured frame left it.
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
    // The library may call a bench function several times to settle its iteration count, so each
    // call builds its own screen and shuts it down again.
    FrameLoop::shutdown();
}
BENCHMARK(BM_UiSteadyScreen200)->Unit(benchmark::kMicrosecond);

// Every label shows a new number each frame (counters counting up): the
// text is laid out again, still without allocating.
void BM_UiCountingScreen200(benchmark::State& state) {
    Screen s = build();
    UiDrawList list;
    std::string value;
    // Reserved before the count starts. At most 16 characters are ever assigned, so the string
    // itself never grows inside the loop.
    value.reserve(16);
    std::array<char, 16> digits{};
    FrameLoop::Step(1.f / 60.f);
    UiSystem::buildDrawList(list);
    const std::size_t before = allocationCount.load();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < s.labels.size(); ++i) {
            // Each label's number rises by 7 per frame, so no label is given the text it already
            // shows.
            int n = frame * 7 + static_cast<int>(i);
            std::size_t len = 0;
            // Digits are written from the back of the array, lowest first. In frame 1 label 199
            // has n = 206: '6' goes to index 15, '0' to 14 and '2' to 13, so len is 3 and the text
            // starts at index 13. Testing after the body gives a zero its one digit.
            do {
                digits[digits.size() - 1 - len++] = static_cast<char>('0' + n % 10);
                n /= 10;
            } while (n > 0 && len < digits.size());
            value.assign(digits.data() + digits.size() - len, len);
            s.labels[i]->setText(value);
        }
        FrameLoop::Step(1.f / 60.f);
        UiSystem::buildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
    FrameLoop::shutdown();
}
BENCHMARK(BM_UiCountingScreen200)->Unit(benchmark::kMicrosecond);

// The UI's layout pass alone (UiSystem::update) over the same screen: only its
// grid and fitter do layout work, the 400 labels and images under them none.
void BM_UiLayoutPass200(benchmark::State& state) {
    build();
    // One whole frame first, so the measured passes start from a screen that is already laid out.
    FrameLoop::Step(1.f / 60.f);
    const std::size_t before = allocationCount.load();
    for (auto _ : state) UiSystem::update();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
    FrameLoop::shutdown();
}
BENCHMARK(BM_UiLayoutPass200)->Unit(benchmark::kMicrosecond);

// Times one hit test per iteration, at a point that moves across the screen at a fixed height.
void BM_UiRaycast200(benchmark::State& state) {
    build();
    FrameLoop::Step(1.f / 60.f);
    float x = 100.f;
    for (auto _ : state) {
        // x runs 137, 174 and so on up to 1025, the first value above 1000, then returns to 100.
        // That makes a cycle of 26 points, all inside the 1080 wide screen.
        x = x > 1000.f ? 100.f : x + 37.f;
        benchmark::DoNotOptimize(UiSystem::raycast({x, 900.f}));
    }
    FrameLoop::shutdown();
}
BENCHMARK(BM_UiRaycast200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
