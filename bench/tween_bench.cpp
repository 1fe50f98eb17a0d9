// Per-frame cost of tweens: many running, many made and dropped every frame,
// and the same running load on tweeny (a header-only tween library) for scale.

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

namespace {

std::atomic<std::size_t> heapAllocations{0};

constexpr int kRunning = 10000;
constexpr int kChurn = 1000;
constexpr float kFrame = 1.f / 60.f;
constexpr float kLong = 1000.f;  // seconds: no tween ends while measured

struct Host : Component {};

void startEngineTweens(std::vector<float>& values) {
    for (float& v : values) {
        Tween::to(
            nullptr, [p = &v] { return *p; }, [p = &v](float x) { *p = x; }, 1.f, kLong);
    }
}

std::vector<tweeny::tween<float>> startTweenyTweens() {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kRunning);
    for (int i = 0; i < kRunning; ++i) {
        tweens.push_back(
            tweeny::from(0.f).to(1.f).during(static_cast<int>(kLong * 1000)).via(tweeny::easing::quadraticOut));
    }
    return tweens;
}

void stepTweeny(std::vector<tweeny::tween<float>>& tweens, std::vector<float>& values) {
    const float progress = kFrame / kLong;
    for (std::size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(progress);
}

void BM_Run10kFloatTweens(benchmark::State& state) {
    std::vector<float> values(kRunning, 0.f);
    startEngineTweens(values);
    FrameLoop::Step(kFrame);
    for (auto _ : state) FrameLoop::Step(kFrame);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kRunning);
    FrameLoop::shutdown();
}
BENCHMARK(BM_Run10kFloatTweens)->Unit(benchmark::kMicrosecond);

// The same load through member functions, as the UI's fill and alpha shortcuts make it.
struct Dial : Component {
    float v = 0.f;
    float get() const { return v; }
    void set(float x) { v = x; }
};

void BM_Run10kMemberFloatTweens(benchmark::State& state) {
    GameObject& holder = GameObject::create("dials");
    std::vector<Dial*> dials;
    dials.reserve(kRunning);
    for (int i = 0; i < kRunning; ++i) dials.push_back(&holder.addComponent<Dial>());
    for (Dial* d : dials) Tween::to(d, &Dial::get, &Dial::set, 1.f, kLong);
    FrameLoop::Step(kFrame);
    for (auto _ : state) FrameLoop::Step(kFrame);
    benchmark::DoNotOptimize(dials.back()->v);
    state.SetItemsProcessed(state.iterations() * kRunning);
    FrameLoop::shutdown();
}
BENCHMARK(BM_Run10kMemberFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_Run10kFloatTweensTweeny(benchmark::State& state) {
    std::vector<float> values(kRunning, 0.f);
    auto tweens = startTweenyTweens();
    for (auto _ : state) stepTweeny(tweens, values);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_Run10kFloatTweensTweeny)->Unit(benchmark::kMicrosecond);

// Both loads frame by frame in one run, so the ratio compares like with like.
void BM_Run10kRatioToTweeny(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<float> ours(kRunning, 0.f);
    std::vector<float> theirs(kRunning, 0.f);
    startEngineTweens(ours);
    auto tweens = startTweenyTweens();
    FrameLoop::Step(kFrame);
    Clock::duration engineTime{}, tweenyTime{};
    for (auto _ : state) {
        const auto a = Clock::now();
        FrameLoop::Step(kFrame);
        const auto b = Clock::now();
        stepTweeny(tweens, theirs);
        const auto c = Clock::now();
        engineTime += b - a;
        tweenyTime += c - b;
    }
    benchmark::DoNotOptimize(ours.data());
    benchmark::DoNotOptimize(theirs.data());
    state.counters["engine_over_tweeny"] =
        std::chrono::duration<double>(engineTime).count() / std::chrono::duration<double>(tweenyTime).count();
    FrameLoop::shutdown();
}
BENCHMARK(BM_Run10kRatioToTweeny)->Unit(benchmark::kMicrosecond);

// A running level's churn: a thousand short tweens bound to an object made,
// run for a frame and killed (half completing), every frame.
void BM_CreateAndKill1kPerFrame(benchmark::State& state) {
    Host& host = GameObject::create("host").addComponent<Host>();
    std::vector<float> values(kChurn, 0.f);
    std::vector<Tween> handles(kChurn);
    auto frame = [&] {
        for (int i = 0; i < kChurn; ++i) {
            float* p = &values[static_cast<std::size_t>(i)];
            handles[static_cast<std::size_t>(i)] =
                Tween::to(
                    &host, [p] { return *p; }, [p](float x) { *p = x; }, *p + 1.f, 0.5f)
                    .OnComplete([p] { *p = 0.f; });
        }
        FrameLoop::Step(kFrame);
        for (int i = 0; i < kChurn; ++i) handles[static_cast<std::size_t>(i)].kill(i % 2 == 0);
    };
    for (int i = 0; i < 10; ++i) frame();  // warm-up: the pool grows here
    const std::size_t before = heapAllocations.load();
    for (auto _ : state) frame();
    state.counters["heap_allocations_per_frame"] =
        static_cast<double>(heapAllocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kChurn);
    FrameLoop::shutdown();
}
BENCHMARK(BM_CreateAndKill1kPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting every heap allocation of the program; the churn bench reports the
// ones made inside its measured frames. Kept out of line so the optimiser does
// not pair an inlined malloc with the free of a delete it cannot see through.
[[gnu::noinline]] void* operator new(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Over-aligned types (the tween pool's chunks) come through these.
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
