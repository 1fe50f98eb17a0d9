// The game: a loader scene starts the SDK and the remote configuration, then
// the game scene plays level after level.
//   wendrix [--offscreen | --headless] [--frames N] [--screenshot FILE.png] [--sandbox] [--record FILE.json]
// Windowed by default; --offscreen draws without a display (for pictures),
// --headless runs the same components with nothing drawn. With --frames the
// run stops after N frames (fixed 1/60 s steps off the window); --screenshot
// saves the last frame. --sandbox opens the engine's showcase scene instead. --record writes the session
// (seed, frame clock, every finger and back event, pauses, SDK steering) for `wendrix-sim --replay`.

#include "Recording.h"
#include "Sandbox.h"

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaClass.h"
#include "game/adtoken/KivSdkRegistration.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/SdkDebugMenu.h"

#ifdef __EMSCRIPTEN__
#include "WebHooks.h"

#include <emscripten/emscripten.h>
#endif

#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace {

struct Options {
    engine::RunMode mode = engine::RunMode::Windowed;
    int frames = -1;
    std::string screenshot;
    bool sandbox = false;
    std::string record;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag(argv[i]);
        if (flag == "--offscreen")
            options.mode = engine::RunMode::Offscreen;
        else if (flag == "--headless")
            options.mode = engine::RunMode::Headless;
        else if (flag == "--frames" && i + 1 < argc) {
            const std::string_view v(argv[++i]);
            auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), options.frames);
            if (error != std::errc() || end != v.data() + v.size() || options.frames < 0) return false;
        } else if (flag == "--screenshot" && i + 1 < argc)
            options.screenshot = argv[++i];
        else if (flag == "--sandbox")
            options.sandbox = true;
        else if (flag == "--record" && i + 1 < argc)
            options.record = argv[++i];
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: wendrix [--offscreen | --headless] [--frames N] [--screenshot FILE.png] [--sandbox] "
                     "[--record FILE.json]\n");
        return 2;
    }
    MainThread::markCurrentThread();
    // A run that asks for the ad network's Java plugin gets its VM started beside the window and GL set-up;
    // so are the game's sounds and skin pictures.
    JavaClass::startInBackground();
    if (!options.sandbox) GameScene::PrepareContent();
    AppConfig config;
    config.mode = options.mode;
    if (!Application::start(config)) {
#ifdef __EMSCRIPTEN__
        // The page's cover would say "Loading" for ever: it says what is missing instead.
        emscripten_run_script("Module.wendrixStartFailed && Module.wendrixStartFailed()");
        return 1;
#endif
        if (options.mode == RunMode::Windowed)
            std::fprintf(stderr, "wendrix: no display; try --offscreen or --headless\n");
        return 1;
    }
    Time::setTargetFrameRate(60);
    // A recorded session starts from a seed of its own, before anything draws a number.
    SessionRecorder recorder;
    const bool recording = !options.record.empty() && !options.sandbox;
    if (recording) {
        const glm::ivec2 screen = Application::drawableSize();
        recorder.Begin(std::random_device{}(), screen.x, screen.y);
    }
    // The publisher SDK starts with the app; its debug menu (F1) and ad overlays draw above the game.
    // The ad network's bridge joins the SDK's mediation start-up, so it must be registered first.
    {
        TracePhase phase("sdk start");
        Pelkin::KIV::RegisterKivWithSdk();
        Gravlet::Initialize();
        if (recording) recorder.AttachSdk();
        SdkDebugMenu::Install();
    }
    if (options.sandbox) {
        sandbox::registerScene();
        SceneManager::loadSceneNow(sandbox::kSceneName);
    } else {
        LoaderScene::Register();
        GameScene::Register();
        SceneManager::loadSceneNow(LoaderScene::Name);
    }

#ifdef __EMSCRIPTEN__
    // The browser calls one frame per animation frame and main returns at once: the page keeps the game alive,
    // and a hidden page is the phone's background, where everything was saved already.
    WebHooks::Install();
    emscripten_set_main_loop(
        [] {
            WebHooks::FrameBegins();
            Application::runFrame();
            WebHooks::FrameEnds();
        },
        0, false);
    return 0;
#endif
    const bool fixed = options.mode != RunMode::Windowed;
    int frame = 0;
    int status = 0;
    while (options.frames < 0 || frame < options.frames) {
        const bool more = fixed ? Application::runFrame(1.f / 60.f) : Application::runFrame();
        if (recording) recorder.AfterFrame();
        if (!more) break;
        ++frame;
    }
    Trace::mark(fmt::format("frame {} done", frame));
    if (recording && !recorder.Finish(options.record)) status = 1;
    if (!options.screenshot.empty()) {
        if (Application::saveScreenshot(options.screenshot))
            Log::info("wendrix: saved {}", options.screenshot);
        else
            status = 1;
    }
    Log::info("wendrix: {} frames, {:.2f} s of game time", frame, Time::time());
    {
        TracePhase phase("sdk shutdown");
        Gravlet::Shutdown();  // its threads write the settings and the data folder, so they stop first
    }
    {
        TracePhase phase("app shutdown");
        Application::shutdown();
    }
    return status;
}
