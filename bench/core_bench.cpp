// Per-frame cost of the object model and of waiting routines.

#include "engine/async/Routine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The step is a fixed 0.016 rather than the frame's time, so each call does the same arithmetic:
// one read of the local position and one write back.
struct Mover : Component {
    float speed = 1.f;
    void Update() override {
        transform().setLocalPosition(transform().localPosition() + glm::vec3(0, 0, speed * 0.016f));
    }
};

struct Host : Component {};

// The counter is held by reference for as long as the routine lives, so it must outlive each
// resume.
Routine waitForever(int& resumes) {
    for (;;) {
        co_await NextFrame{};
        ++resumes;
    }
}

// 1e9 s is about 31 years, or 6e10 steps of 1/60 s, so the wait does not come due during a run.
Routine waitLong() { co_await WaitForSeconds{1e9f}; }

void BM_Update10kComponents(benchmark::State& state) {
    for (int i = 0; i < 10000; ++i) GameObject::create("mover").addComponent<Mover>();
    // One step outside the timed loop keeps the first frame after creation out of the figure.
    FrameLoop::Step(1.f / 60.f);
    for (auto _ : state) FrameLoop::Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
    // The library may call this function several times with growing iteration counts, and each
    // call creates 10000 objects of its own.
    FrameLoop::shutdown();
}
BENCHMARK(BM_Update10kComponents)->Unit(benchmark::kMicrosecond);

void BM_Resume10kRoutines(benchmark::State& state) {
    int resumes = 0;
    Host& host = GameObject::create("host").addComponent<Host>();
    for (int i = 0; i < 10000; ++i) host.startRoutine(waitForever(resumes));
    FrameLoop::Step(1.f / 60.f);
    for (auto _ : state) FrameLoop::Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
    benchmark::DoNotOptimize(resumes);
    FrameLoop::shutdown();
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

void BM_Check10kWaitingRoutines(benchmark::State& state) {
    Host& host = GameObject::create("host").addComponent<Host>();
    for (int i = 0; i < 10000; ++i) host.startRoutine(waitLong());
    FrameLoop::Step(1.f / 60.f);
    for (auto _ : state) FrameLoop::Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
    FrameLoop::shutdown();
}
BENCHMARK(BM_Check10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
