// Frame cost of a full level's worth of objects drawn offscreen at 540 × 960
// (10 tube segments, 30 obstacles of 16 cubes, 100 coins, a trail, two
// bursts), against a frame that only clears. `x_clear` is the full frame's
// time over the clear-only frame's; `draw_calls` what the device issued.

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/SkinPattern.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

/// Circles the tube's floor so the trail always has a ribbon to draw.
class Circler : public Component {
protected:
    void Update() override {
        // Two radians a second, so a loop takes about 3.1 s, or 188 frames. The trail's 0.5 s
        // covers one radian of it, roughly a sixth of the loop.
        const float t = static_cast<float>(Time::time()) * 2.f;
        transform().setPosition({std::sin(t) * 2.5f, -3.f + std::cos(t) * 0.3f, 6.f + std::cos(t)});
    }
};

// Waits for the device after each frame, so the wall time includes the drawing and not just the
// handing over of commands.
void frame() {
    Application::runFrame(1.f / 60.f);
    Graphics::device().finish();
}

void cameraOnly() {
    Camera& cam = GameObject::create("Camera").addComponent<Camera>();
    // The furthest objects are the last coin at z 241.6 and the last ring at 240, so 300 leaves
    // the whole level in range.
    cam.farClip = 300.f;
}

void fullLevel() {
    cameraOnly();
    const glm::vec4 palette[] = {{0.18f, 0.49f, 0.96f, 1.f}, {1.f, 0.54f, 0.12f, 1.f}, {0.9f, 0.24f, 0.61f, 1.f},
                                 {0.07f, 0.71f, 0.65f, 1.f}, {1.f, 0.79f, 0.16f, 1.f}, {0.54f, 0.36f, 0.96f, 1.f}};
    auto skin = Material::make("Tube", ShaderKind::Lit, glm::vec4(1.f));
    skin->texture = skins::stripes({0.92f, 0.94f, 0.98f, 1.f}, {0.78f, 0.83f, 0.95f, 1.f}, 8, skins::Direction::Along);
    const MeshPtr tube = meshes::tubeSegment();
    for (int i = 0; i < 10; ++i) {
        GameObject& o = GameObject::create("Tube");
        // Segments stand 25 apart, from -5 to 220.
        o.transform().setPosition({0.f, 0.f, 25.f * static_cast<float>(i) - 5.f});
        o.addComponent<MeshRenderer>(tube, skin);
    }
    auto walls = Material::make("Walls", ShaderKind::Lit, glm::vec4(1.f));
    const MeshPtr cube = meshes::cube();
    for (int k = 0; k < 30; ++k) {
        GameObject& ring = GameObject::create("Obstacle");
        ring.transform().setPosition({0.f, 0.f, 8.f + 8.f * static_cast<float>(k)});
        ring.transform().setLocalEulerAngles({0.f, 0.f, 15.f * static_cast<float>(k)});
        for (int c = 0; c < 16; ++c) {
            GameObject& piece = GameObject::create("Cube", &ring.transform());
            const float a = glm::radians(22.5f * static_cast<float>(c));
            // The sine and cosine place slot 0 at the bottom (0, -3.25) and slot 4 at the side
            // (3.25, 0). The same angle turns the cube, so it faces the axis all the way round.
            piece.transform().setLocalPosition({3.25f * std::sin(a), -3.25f * std::cos(a), 0.f});
            piece.transform().setLocalEulerAngles({0.f, 0.f, 22.5f * static_cast<float>(c)});
            // The colour depends on the ring and not on the cube: all 16 cubes of ring 7 take
            // palette entry 1. Altogether 480 cubes are drawn.
            piece.addComponent<MeshRenderer>(cube, walls).material().color = palette[k % 6];
        }
    }
    auto gold = Material::make("Coin", ShaderKind::Lit, {1.f, 0.77f, 0.23f, 1.f});
    const MeshPtr coin = meshes::coin();
    for (int c = 0; c < 100; ++c) {
        GameObject& o = GameObject::create("Coin");
        // The index is used as radians, which scatters the coins between -1.5 and 1.5 across the
        // floor in the same pattern on each run.
        o.transform().setPosition({std::sin(static_cast<float>(c)) * 1.5f, -3.2f, 4.f + 2.4f * static_cast<float>(c)});
        o.addComponent<MeshRenderer>(coin, gold);
    }
    GameObject& ball = GameObject::create("Ball");
    ball.addComponent<Circler>();
    ball.addComponent<TrailRenderer>().time = 0.5f;
    for (const float x : {-1.5f, 1.5f}) {
        GameObject& o = GameObject::create("Burst");
        o.transform().setPosition({x, -2.f, 10.f});
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.settings.burstCount = 40;
        // Looping every half second keeps the two bursts of 40 coming back, so particles are part
        // of the load however long the run lasts.
        ps.settings.loop = true;
        ps.settings.duration = 0.5f;
        ps.play();
    }
}

/// Seconds of a clear-only frame, measured just before each run the same way
/// the run is (blocks of frames), so both see the same machine load.
double clearFrameSeconds() {
    cameraOnly();
    // Warm-up frames, left out of the blocks below.
    for (int i = 0; i < 50; ++i) frame();
    std::vector<double> blocks;
    for (int b = 0; b < 5; ++b) {
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i) frame();
        blocks.push_back(std::chrono::duration<double>(Clock::now() - start).count() / 100.0);
    }
    // Clears away this camera before the caller builds its own scene, which creates another.
    FrameLoop::shutdown();
    std::sort(blocks.begin(), blocks.end());
    // The median of five block averages, so one or two blocks slowed by other work do not shift
    // the baseline.
    return blocks[2];
}

// The order matters: the baseline is taken and cleared away first, then the scene is built,
// settled and timed. The shutdown at the end ends the scene but not the application, whose context
// the next run needs.
void run(benchmark::State& state, void (*build)()) {
    if (!Application::running()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const double clear = clearFrameSeconds();
    build();
    // 30 frames are half a second of game time, which is the trail's full length and one burst
    // period.
    for (int i = 0; i < 30; ++i) frame();  // uploads, pools and particles settle
    const auto start = Clock::now();
    for (auto _ : state) frame();
    // Timed with the same clock as the baseline. The lower bound of 1 keeps the division defined
    // when no iteration ran.
    const double perFrame = std::chrono::duration<double>(Clock::now() - start).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // A frame of 2 ms over a clear of 0.5 ms gives 4. The clear-only benchmark should come out
    // near 1, which shows how noisy the ratio is.
    state.counters["x_clear"] = perFrame / clear;
    // These two counts come from the last frame alone and are not averages.
    state.counters["draw_calls"] = Graphics::lastFrameStats().drawCalls;
    state.counters["visible"] = Graphics::lastFrameStats().visibleRenderers;
    FrameLoop::shutdown();
}

void BM_ClearOnlyFrame(benchmark::State& state) { run(state, cameraOnly); }
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMicrosecond);

void BM_FullLevelFrame(benchmark::State& state) { run(state, fullLevel); }
BENCHMARK(BM_FullLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string why;
    AppConfig config;
    config.mode = RunMode::Offscreen;
    // A failure here does not end the program: the benchmarks still run, and each one reports
    // itself as skipped because run() finds no running application. If no context is available,
    // start is not tried.
    if (!Application::offscreenAvailable(&why) || !Application::start(config))
        Log::error("render bench: no offscreen GL context ({}); nothing measured", why);
    benchmark::RunSpecifiedBenchmarks();
    Application::shutdown();
    benchmark::Shutdown();
    return 0;
}
