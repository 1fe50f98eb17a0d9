// Headless runner: the real loader and game scenes with a fixed time step and a seeded random generator. It
// reaches the game only as a player does (fingers through engine::Input, the back key, the app going to the
// background) and the SDK only as a tester does (the development backend's steering). See README.md.
//   wendrix-sim --script FILE | --levels N | --replay FILE
//               [--frames N] [--dt SECONDS] [--seed S] [--no-steer] [--dump FILE.json] [--out DIR]
//               [--data DIR] [--offscreen] [--screen WxH] [--insets L,T,R,B] [--record FILE.json]
// Exit status: 0 when the script ran to its end (or the replay matched), 1 when it failed, 2 for bad arguments.

#include "GameProbe.h"
#include "Recording.h"
#include "SimRunner.h"
#include "SimScript.h"

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"
#include "game/adtoken/KivSdkRegistration.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/sdkfacade/DevBackendSettings.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/SdkDebugMenu.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Filled by parse. levels stays -1 until --levels or the no-mode default sets it, so levels > 0
// tells that this mode was chosen. For a replay, seed, width and height are overwritten from the
// recording, and frames and dt don't shape the steps: their number and deltas come from the
// recording.
struct Options {
    std::string script;
    std::string replay;
    std::string record;
    int levels = -1;
    int frames = 60 * 60 * 30;  // half an hour of play at 60 frames a second
    float dt = 1.f / 60.f;
    unsigned seed = 1;
    bool steer = true;
    bool offscreen = false;
    int width = 540;
    int height = 960;
    engine::EdgeInsets insets;
    std::string dump;
    std::string out = ".";
    std::string data;
};

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // trailing text: "12px" yields 12 but returns false. An empty text, a leading space or a plus
    // sign fails too, and a value too large for T comes back as an error. out may already be
    // changed when the result is false.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Returns false at the first argument it can't take, leaving options partly filled; main then
// prints the usage and exits with 2. The two switches without a value are handled first, since
// everything after them consumes the next argument as well.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag(argv[i]);
        if (flag == "--no-steer") {
            options.steer = false;
            continue;
        }
        if (flag == "--offscreen") {
            options.offscreen = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        // The next argument is taken whatever it looks like: "--out --dump" sets out to "--dump".
        // A flag that no branch knows leaves ok false and is refused.
        const std::string_view value(argv[++i]);
        bool ok = false;
        if (flag == "--levels")
            ok = parseNumber(value, options.levels) && options.levels >= 1;
        else if (flag == "--frames")
            ok = parseNumber(value, options.frames) && options.frames >= 0;
        else if (flag == "--dt")
            ok = parseNumber(value, options.dt) && options.dt > 0.f && options.dt <= 1.f;
        else if (flag == "--seed")
            ok = parseNumber(value, options.seed);
        else if (flag == "--dump")
            ok = !(options.dump = value).empty();
        else if (flag == "--script")
            ok = !(options.script = value).empty();
        else if (flag == "--replay")
            ok = !(options.replay = value).empty();
        else if (flag == "--record")
            ok = !(options.record = value).empty();
        else if (flag == "--out")
            ok = !(options.out = value).empty();
        else if (flag == "--data")
            ok = !(options.data = value).empty();
        else if (flag == "--insets") {
            // left,top,right,bottom pixels the display keeps (a notch, a home bar), as a phone reports them
            float* edges[] = {&options.insets.left, &options.insets.top, &options.insets.right, &options.insets.bottom};
            std::string_view rest = value;
            ok = true;
            for (std::size_t k = 0; k < 4 && ok; ++k) {
                const auto comma = rest.find(',');
                const std::string_view part = rest.substr(0, comma);
                int pixels = 0;
                // The last test ties the comma to the position: parts 0 to 2 must be followed by
                // one and part 3 must not. "0,44,0,34" passes, "0,44,0" fails at k = 2 and a fifth
                // number fails at k = 3. Pixels are read as whole numbers, so "1.5" is refused.
                ok = parseNumber(part, pixels) && pixels >= 0 && (k == 3) == (comma == std::string_view::npos);
                *edges[k] = static_cast<float>(pixels);
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
        } else if (flag == "--screen") {
            const auto x = value.find('x');
            ok = x != std::string_view::npos && parseNumber(value.substr(0, x), options.width) &&
                 parseNumber(value.substr(x + 1), options.height) && options.width >= 64 && options.height >= 64;
        }
        if (!ok) return false;
    }
    // Each bool counts as 0 or 1, so modes is how many of script, replay and levels were given.
    // More than one is refused, as is recording a replay; none at all means one level.
    const int modes = !options.script.empty() + !options.replay.empty() + (options.levels > 0);
    if (modes > 1 || (!options.replay.empty() && !options.record.empty())) return false;
    if (modes == 0) options.levels = 1;
    return true;
}

// Replays feed a recording's events once that many frames have run.
void applyEvent(const nlohmann::ordered_json& e) {
    using engine::Input;
    // value() falls back to the default only when the member is absent; a member of an
    // incompatible type throws.
    const std::string type = e.value("type", "");
    const auto at = [&] { return glm::vec2(e.value("x", 0.f), e.value("y", 0.f)); };
    const std::int64_t finger = e.value("finger", std::int64_t{0});
    if (type == "down")
        Input::fingerDown(finger, at());
    else if (type == "move")
        Input::fingerMove(finger, at());
    else if (type == "up")
        Input::fingerUp(finger, at());
    else if (type == "cancel")
        Input::cancelAll();
    else if (type == "back")
        Input::back();
    else if (type == "pause")
        engine::Application::simulateBackground(e.value("paused", false));
    else if (type == "screen")
        engine::UiSystem::setScreenSize({e.value("width", 0), e.value("height", 0)});
    else if (type == "sdk") {
        // Steering needs the development backend. Without it the event is logged and dropped and
        // the replay goes on, so the effect can show up in the later state comparisons.
        DevelopmentBackend* dev = DevelopmentBackend::Current();
        const std::string steer = e.value("steer", "");
        if (!dev)
            engine::Log::error("replay: the development SDK is not running; {} is left out", e.dump());
        else if (steer == "settings")
            dev->ApplySettings(DevBackendSettings::fromJson(e.value("settings", nlohmann::ordered_json::object())));
        else if (steer == "close")
            dev->CloseOverlay();
        else if (steer == "tap")
            dev->TapOverlay();
        else if (steer == "privacy")
            dev->ClosePrivacySettings(e.value("adsConsent", true));
    } else {
        engine::Log::warning("replay: unknown event {}; left out", e.dump());
    }
}

// The first member where two dumps differ, as "a.b: x, recorded y".
void describeDifferences(const nlohmann::ordered_json& now, const nlohmann::ordered_json& recorded,
                         const std::string& path, std::vector<std::string>& out) {
    // Two objects are walked member by member, so the order of their members doesn't matter, and
    // the path grows on the way down: {a: {b: 1}} against a recorded {a: {b: 2}} gives "a.b: 1,
    // recorded 2". The walk goes on after a difference, so out can gather several.
    if (now.is_object() && recorded.is_object()) {
        // A recorded member that now lacks is compared as null, so its whole recorded value is
        // reported in one line unless that is null too.
        for (const auto& [key, value] : recorded.items())
            describeDifferences(now.contains(key) ? now[key] : nlohmann::ordered_json(), value,
                                path.empty() ? key : path + "." + key, out);
        // The loop above goes by the recorded keys and can't see members that only now has, so
        // they get a pass of their own.
        for (const auto& [key, value] : now.items())
            if (!recorded.contains(key))
                out.push_back(fmt::format("{}: {} (not recorded)", path + "." + key, value.dump()));
        return;
    }
    // Reached when at least one side is not an object. Arrays are compared and printed whole, so
    // the texts can be long and are cut to 200 characters.
    if (now != recorded) {
        std::string a = now.dump(), b = recorded.dump();
        if (a.size() > 200) a = a.substr(0, 200) + "...";
        if (b.size() > 200) b = b.substr(0, 200) + "...";
        out.push_back(fmt::format("{}: {}, recorded {}", path, a, b));
    }
}

}  // namespace

// Works in a fixed order: options, data folder, script or recording, engine, SDK and scenes,
// frames, dump, shutdown. A script or --levels run is driven by the runner's Tick; a replay is
// driven by the recorded events and frame deltas and doesn't call Tick. Both end in the same dump,
// with "finished" and, on failure, "failure" added.
int main(int argc, char** argv) {
    using namespace engine;
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: wendrix-sim --script FILE | --levels N | --replay FILE.json\n"
                     "                   [--frames N] [--dt SECONDS] [--seed S] [--no-steer] [--dump FILE.json]\n"
                     "                   [--out DIR] [--data DIR] [--offscreen] [--screen WxH] [--insets L,T,R,B]\n"
                     "                   [--record FILE.json]\n");
        return 2;
    }

    // The data folder follows XDG_DATA_HOME; a replay without --data gets a fresh one of its own, since it
    // replaces the stored state with the recording's.
    if (options.data.empty() && !options.replay.empty()) {
        // mkdtemp writes the chosen name into its argument, so this must be a modifiable array; it
        // returns null when it fails.
        char pattern[] = "/tmp/wendrix-replay-XXXXXX";
        if (const char* made = mkdtemp(pattern)) options.data = made;
    }
    if (!options.data.empty()) {
        // This overload throws when the folder can't be made, unlike the one used for the output
        // folder below. The variable is set before the engine starts and before RestoreStart puts
        // the recorded state in place.
        std::filesystem::create_directories(options.data);
        setenv("XDG_DATA_HOME", options.data.c_str(), 1);
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);

    std::vector<SimAction> actions;
    if (!options.script.empty()) {
        const auto text = ReadTextFile(options.script);
        if (!text) {
            std::fprintf(stderr, "wendrix-sim: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        std::string error;
        auto parsed = ParseSimScript(*text, std::filesystem::path(options.script).filename().string(), error);
        if (!parsed) {
            std::fprintf(stderr, "wendrix-sim: %s\n", error.c_str());
            return 2;
        }
        actions = std::move(*parsed);
    } else if (options.levels > 0) {
        std::string error;
        // "--levels 3" becomes the one-line script "levels 3", so both modes go through the same
        // runner. A replay leaves actions empty.
        actions = *ParseSimScript(fmt::format("levels {}", options.levels), "--levels", error);
    }

    std::optional<Recording> recording;
    if (!options.replay.empty()) {
        std::string error;
        recording = Recording::Load(options.replay, error);
        if (!recording) {
            std::fprintf(stderr, "wendrix-sim: %s\n", error.c_str());
            return 2;
        }
        // The recording's seed and screen win over --seed and --screen, since other random draws
        // or another layout could lead the replay away from the recorded run.
        options.seed = recording->seed;
        options.width = recording->screenWidth;
        options.height = recording->screenHeight;
    }

    MainThread::markCurrentThread();
    // One screenshot in the script is enough to ask for offscreen rendering without the flag. This
    // has to be worked out here, because actions is moved into the runner further down.
    const bool pictures = options.offscreen || std::any_of(actions.begin(), actions.end(), [](const SimAction& a) {
                              return a.verb == SimAction::Verb::Screenshot;
                          });
    AppConfig config;
    config.mode = pictures ? RunMode::Offscreen : RunMode::Headless;
    config.width = options.width;
    config.height = options.height;
    config.vsync = false;
    if (!Application::start(config)) {
        std::string why;
        Application::offscreenAvailable(&why);
        std::fprintf(stderr, "wendrix-sim: the shell does not start%s%s\n", pictures ? " offscreen: " : "",
                     pictures ? why.c_str() : "");
        return 1;
    }
    UiSystem::setScreenSize({options.width, options.height});
    SafeArea::setPlatformInsets(options.insets);
    Time::setTargetFrameRate(60);

    // Comes before the SDK and the scenes start, so that they begin from the state the recorded
    // run began from.
    if (recording) Recording::RestoreStart(recording->start);
    GameProbe probe;
    SimRunner runner(std::move(actions), SimOptions{options.dt, options.out, options.steer, options.insets}, probe);
    if (!runner.Setup()) {
        std::fprintf(stderr, "wendrix-sim: %s\n", runner.Failure().c_str());
        Application::shutdown();
        return 1;
    }

    // The same start-up as the game's, in the same order, so a recorded session draws the same numbers.
    SessionRecorder recorder;
    // parse refuses --record together with --replay, so this is true only for runs driven by the
    // runner.
    const bool recordingRun = !options.record.empty();
    if (recordingRun)
        recorder.Begin(options.seed, options.width, options.height);  // after Setup: its files belong to the start
    else
        Random::seed(options.seed);
    Pelkin::KIV::RegisterKivWithSdk();
    Gravlet::Initialize();
    if (recordingRun) recorder.AttachSdk();
    // Pictures show what the game draws over itself: the SDK's banner and ads, its debug pages.
    if (pictures) SdkDebugMenu::Install();
    LoaderScene::Register();
    GameScene::Register();
    // The scene is loaded by name, so it has to be registered first.
    SceneManager::loadSceneNow(LoaderScene::Name);
    probe.Start();

    using Clock = std::chrono::steady_clock;
    // Both kinds of run step through here, so the probe gets the wall time of each frame in
    // milliseconds. It covers FrameLoop::Step alone, not the events, script work or recording
    // around it. delta comes from the caller, not from this clock, so a slow machine doesn't
    // change the game's time step.
    const auto timedStep = [&](float delta, double realtime) {
        const auto t0 = Clock::now();
        FrameLoop::Step(delta, realtime);
        probe.NoteFrameTime(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    const auto wallStart = Clock::now();
    std::string divergence;
    if (recording) {
        // Both cursors only move forward, so events and checks are expected in rising frame order.
        std::size_t next = 0, check = 0;
        std::int64_t lastAgreed = 0;
        // Applies what is due before the coming step: an event stamped 10 goes in once 10 frames
        // have run, ahead of the 11th. One without a frame counts as 0.
        const auto feed = [&] {
            while (next < recording->events.size() &&
                   recording->events[next].value("frame", std::int64_t{0}) <= Time::frameCount())
                applyEvent(recording->events[next++]);
        };
        for (const Recording::Frame& f : recording->frames) {
            feed();
            timedStep(f.delta, f.realtime);
            // Comparing stops at the first divergence, which is the one reported. The frames still
            // run to the end, so the final state is compared as well.
            while (divergence.empty() && check < recording->checks.size() &&
                   recording->checks[check].at(0).get<std::int64_t>() <= Time::frameCount()) {
                const nlohmann::json& want = recording->checks[check++];
                // A check for a frame already passed is consumed without a comparison; it counts
                // only for exactly this frame.
                if (want.at(0).get<std::int64_t>() != Time::frameCount()) continue;
                const nlohmann::json now = GameProbe::Checkpoint();
                const auto& names = GameProbe::CheckpointNames();
                // Entry 0 of a check is its frame number, and entries are matched by position. The
                // loop ends at the shorter list, and an entry beyond the known names is reported
                // by its index, as "entry 12".
                for (std::size_t i = 0; i < want.size() && i < now.size(); ++i)
                    if (now[i] != want[i]) {
                        divergence = fmt::format(
                            "the replay diverges from the recording by frame {} (they agreed at "
                            "frame {}): {} is {}, recorded {}",
                            Time::frameCount(), lastAgreed, i < names.size() ? names[i] : "entry " + std::to_string(i),
                            now[i].dump(), want[i].dump());
                        break;
                    }
                if (divergence.empty()) lastAgreed = Time::frameCount();
            }
        }
        // Events stamped with the last frame have no step after them, so they are applied here,
        // before the final state is read.
        feed();
    } else {
        int frame = 0;
        // Tick comes before the limit test so that a script ending exactly on the limit passes:
        // with --frames 100 it is asked once more after the 100th frame, and the run fails only if
        // it still wants to go on.
        while (runner.Tick()) {
            if (frame >= options.frames) {
                runner.Fail(fmt::format("the frame limit of {} frames came first", options.frames));
                break;
            }
            timedStep(options.dt, runner.NextRealtime());
            runner.FrameRan();
            if (recordingRun) recorder.AfterFrame();
            ++frame;
        }
    }
    // Taken before the recording and the dump are written, so the reported speed leaves that work
    // out.
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    // A failed write turns the run into a failure, so this must come before runner.Finished() is
    // read below.
    if (recordingRun && !recorder.Finish(options.record)) runner.Fail("cannot write the recording " + options.record);

    nlohmann::ordered_json dump = probe.Dump();
    bool ok = true;
    if (recording) {
        std::vector<std::string> differences;
        describeDifferences(GameProbe::Comparable(dump), GameProbe::Comparable(recording->finalDump), "", differences);
        if (!divergence.empty()) Log::error("wendrix-sim: {}", divergence);
        for (const std::string& d : differences) Log::error("wendrix-sim: the final state differs: {}", d);
        ok = divergence.empty() && differences.empty();
        if (ok) Log::info("wendrix-sim: the replay of {} frames reached the recorded state", recording->frames.size());
        dump["finished"] = ok;
        // The divergence is preferred because it names a frame where the runs had already parted,
        // while the differences only describe the end.
        if (!ok) dump["failure"] = divergence.empty() ? differences.front() : divergence;
    } else {
        ok = runner.Finished();
        dump["finished"] = ok;
        if (!ok) {
            dump["failure"] = runner.Failure();
            Log::error("wendrix-sim: {}", runner.Failure());
        }
    }
    const std::string text = dump.dump(4);
    if (options.dump.empty())
        std::printf("%s\n", text.c_str());
    else if (!WriteTextFileAtomic(options.dump, text + "\n"))
        Log::error("wendrix-sim: cannot write the state dump to {}", options.dump);
    const auto frames = Time::frameCount();
    Log::info(
        "wendrix-sim: {} levels won, {} lost in {} frames ({:.1f} s of game time) in {:.2f} s of wall time "
        "({:.0f} frames a second), seed {}",
        probe.levelsWon, probe.levelsLost, frames, Time::time(), wallSeconds,
        wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0.0, options.seed);
    probe.Stop();
    Gravlet::Shutdown();  // its threads write the settings and the data folder, so they stop first
    Application::shutdown();
    return ok ? 0 : 1;
}
