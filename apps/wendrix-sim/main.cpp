// Headless runner: the real loader and game scenes with a fixed time step and a seeded random generator, so a
// run can be replayed exactly. It plays by itself (SimDriver) and prints, or writes, a state dump at the end.
//   wendrix-sim [--levels N] [--frames N] [--dt SECONDS] [--seed S] [--no-steer] [--dump FILE.json]
// Runs until N levels (default 1) have been finished or the frame limit is reached; exits with 1 when the frame
// limit came first. The SDK's development backend writes its journal to the data folder as in the game.

#include "SimDriver.h"

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivSdkRegistration.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/sdkfacade/Gravlet.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Options {
    int levels = 1;
    int frames = 60 * 60 * 10;  // ten minutes of play at 60 frames a second
    float dt = 1.f / 60.f;
    unsigned seed = 1;
    bool steer = true;
    std::string dump;
};

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag(argv[i]);
        if (flag == "--no-steer") {
            options.steer = false;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string_view value(argv[++i]);
        bool ok = false;
        if (flag == "--levels")
            ok = parseNumber(value, options.levels) && options.levels >= 0;
        else if (flag == "--frames")
            ok = parseNumber(value, options.frames) && options.frames >= 0;
        else if (flag == "--dt")
            ok = parseNumber(value, options.dt) && options.dt > 0.f && options.dt <= 1.f;
        else if (flag == "--seed")
            ok = parseNumber(value, options.seed);
        else if (flag == "--dump")
            ok = !(options.dump = value).empty();
        if (!ok) return false;
    }
    return true;
}

nlohmann::ordered_json stateDump(const SimDriver& driver, bool finished) {
    nlohmann::ordered_json dump;
    dump["finished"] = finished;
    dump["frames"] = engine::Time::frameCount();
    dump["gameTime"] = engine::Time::time();
    dump["levelsWon"] = driver.levelsWon;
    dump["levelsLost"] = driver.levelsLost;
    dump["storedLevel"] = engine::Settings::getInt("current_level_index", 1);
    dump["score"] = ScoreManager::Base;
    dump["coins"] = CurrencyManager::Amount;
    dump["keys"] = engine::Settings::getInt("Pelkin_Total_Collected_Key", 0);
    dump["dataFolder"] = engine::DataFolder();
    return dump;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: wendrix-sim [--levels N] [--frames N] [--dt SECONDS] [--seed S] [--no-steer] "
                     "[--dump FILE.json]\n");
        return 2;
    }
    MainThread::markCurrentThread();
    Random::seed(options.seed);
    Pelkin::KIV::RegisterKivWithSdk();
    Gravlet::Initialize();
    LoaderScene::Register();
    GameScene::Register();
    SceneManager::loadSceneNow(LoaderScene::Name);
    GameObject& driverObject = GameObject::create("SimDriver");
    DontDestroyOnLoad(driverObject);
    SimDriver& driver = driverObject.addComponent<SimDriver>();
    driver.steer = options.steer;

    int frame = 0;
    while (driver.levelsFinished() < options.levels && frame < options.frames) {
        FrameLoop::Step(options.dt);
        ++frame;
    }
    const bool finished = driver.levelsFinished() >= options.levels;
    const std::string text = stateDump(driver, finished).dump(4);
    if (options.dump.empty())
        std::printf("%s\n", text.c_str());
    else if (!WriteTextFileAtomic(options.dump, text + "\n"))
        Log::error("wendrix-sim: cannot write the state dump to {}", options.dump);
    Log::info("wendrix-sim: {} levels won, {} lost in {} frames ({:.1f} s of game time), seed {}", driver.levelsWon,
              driver.levelsLost, Time::frameCount(), Time::time(), options.seed);
    FrameLoop::shutdown();
    return finished ? 0 : 1;
}
