// Headless runner: the same components with a fixed time step and a seeded
// random generator, so a run can be replayed exactly.
//   wendrix-sim [--frames N] [--dt SECONDS] [--seed S]

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/Rotator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

struct Options {
    int frames = 600;
    float dt = 1.f / 60.f;
    unsigned seed = 1;
};

template <typename T>
bool parseNumber(const char* text, T& out) {
    const std::string_view s(text);
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag(argv[i]);
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        bool ok = false;
        if (flag == "--frames") ok = parseNumber(value, options.frames) && options.frames >= 0;
        else if (flag == "--dt") ok = parseNumber(value, options.dt) && options.dt > 0.f;
        else if (flag == "--seed") ok = parseNumber(value, options.seed);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: wendrix-sim [--frames N] [--dt SECONDS] [--seed S]\n");
        return 2;
    }
    MainThread::markCurrentThread();
    Random::seed(options.seed);
    SceneManager::registerScene("Loader", [](Scene&) {
        auto& spinner = GameObject::create("Spinner").addComponent<Rotator>();
        spinner.Rotate = true;
        spinner.StartWithRandomRotationOnY = true;
        spinner.Rotation = {0.f, 90.f, 0.f};
    });
    SceneManager::loadSceneNow("Loader");
    FrameLoop::run(options.frames, options.dt);
    Log::info("wendrix-sim: {} frames, {:.3f} s of game time, seed {}", Time::frameCount(), Time::time(),
              options.seed);
    FrameLoop::shutdown();
    return 0;
}
