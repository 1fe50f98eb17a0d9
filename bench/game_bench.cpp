// The real game, in process, offscreen at 540 × 960 on Mesa llvmpipe:
// - GameStartUp: the app's start-up as `wendrix` runs it (shell, SDK, loader scene, game scene) up to the
//   first drawn frame of the game scene, once; each start-up phase's milliseconds are a counter (the phases
//   of WENDRIX_TRACE, by name; repeated ones summed), with the resident size after it. Its time is that
//   start-up's wall time.
// - GameSteadyFrame: frames of a classic level under way (the autopilot playing it) after ten seconds of
//   warm-up: wall time per frame, `cpu_ms` the main thread's CPU per frame, `draw_calls` what the device
//   issued, `allocs` heap allocations per frame (any thread; the game's must be none).

#include "AllocationCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivSdkRegistration.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneManagerTav.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/sdkfacade/Gravlet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool inGameScene() { return SceneManager::activeScene().name() == SceneManagerTav::GameSceneName; }

// Starts the app as main() does; true once the game scene has drawn its first frame.
bool startGame() {
    GameScene::PrepareContent();
    AppConfig config;
    config.mode = RunMode::Offscreen;
    if (!Application::start(config)) return false;
    Time::setTargetFrameRate(60);
    Pelkin::KIV::RegisterKivWithSdk();
    Gravlet::Initialize();
    LoaderScene::Register();
    GameScene::Register();
    SceneManager::loadSceneNow(LoaderScene::Name);
    for (int frame = 0; frame < 600; ++frame) {
        if (!Application::runFrame(kStep)) return false;
        if (inGameScene()) return true;
    }
    return false;
}

void GameStartUp(benchmark::State& state) {
    for (auto _ : state) {
        Trace::setEnabled(true, false);
        Trace::clear();
        const bool started = startGame();
        Graphics::device().finish();
        Trace::mark("first game frame drawn");
        if (!started) {
            state.SkipWithError("the game scene never drew a frame");
            return;
        }
    }
    // A phase that runs more than once (each program's link) counts its total; a moment, when it came.
    for (const Trace::Phase& phase : Trace::phases()) {
        if (phase.durationMs == 0.0)
            state.counters[phase.name + " (at ms)"] = phase.startMs;
        else
            state.counters[phase.name] = state.counters[phase.name].value + phase.durationMs;
    }
    state.counters["resident_mb"] = Trace::residentMegabytes();
    Trace::setEnabled(false);
}

void GameSteadyFrame(benchmark::State& state) {
    if (!inGameScene()) {
        state.SkipWithError("GameStartUp did not leave the game scene running");
        return;
    }
    GameObject::create("Pilot").addComponent<Autopilot>();
    GameManager::Instance()->StartGame();
    for (int i = 0; i < 600; ++i) Application::runFrame(kStep);  // pools and lists reach their size
    double cpu = 0.0, draws = 0.0;
    const std::size_t allocationsBefore = allocations::count();
    for (auto _ : state) {
        const double cpuBefore = threadCpuMs();
        Application::runFrame(kStep);
        cpu += threadCpuMs() - cpuBefore;
        draws += Graphics::lastFrameStats().drawCalls;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / frames;
    state.counters["draw_calls"] = draws / frames;
    state.counters["allocs"] = static_cast<double>(allocations::count() - allocationsBefore) / frames;
    if (GameManager::Instance()->GameState != GameManager::GameRunState::RUNNING)
        state.SkipWithError("the level ended during the measured frames");
}

BENCHMARK(GameStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameSteadyFrame)->Iterations(480)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The game's settings and journal go to a folder of this run's own, on a classic level (not a bonus one).
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wendrix_game_bench";
    std::filesystem::remove_all(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    Log::setSink([](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(text.size()), text.data());
    });
    Settings::setInt("current_level_index", 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Gravlet::Shutdown();
    Application::shutdown();
    return 0;
}
