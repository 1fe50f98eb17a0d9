/*
 * Plays a script of actions against the running game, feeding touches and SDK steering in between
 * frames and checking what the game then shows. Setup vets the script and writes leading tuning
 * records before the first frame; afterwards Tick carries on from the current action, running as
 * many as finish at once and stopping at one that needs more frames. NextRealtime and FrameRan
 * supply the clock that timeouts and absences are measured on. Run does the single actions,
 * Evaluate judges conditions, and RunLevels is a small player of its own for whole levels. The
 * first failure ends the script, its text naming the script line.
 */
#include "SimRunner.h"

#include "SimTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DebugMenu.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/scenes/Autopilot.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/SdkJournal.h"
#include "game/world/PlayerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <variant>

namespace {

// Taps and drags use separate finger ids, so the release of one is never taken for the release of
// the other.
constexpr std::int64_t kTapFinger = 101;
constexpr std::int64_t kDragFinger = 102;

// Gives an empty path when there is no data folder, which the constructor tests before it looks
// for the file.
std::string journalPath() {
    const std::string& folder = engine::DataFolder();
    return folder.empty() ? std::string() : folder + SdkJournal::FileName;
}

// Relative names land in the output folder, absolute ones are used as they stand: "out" and
// "a.png" give "out/a.png".
std::string outPath(const std::string& dir, const std::string& name) {
    return std::filesystem::path(name).is_absolute() ? name : (std::filesystem::path(dir) / name).string();
}

// "level.obstacles.0.z" in a dump; "size" after an array or object is its length.
nlohmann::ordered_json member(const nlohmann::ordered_json& root, const std::string& path, bool& found) {
    // Walks one dotted part at a time without copying the tree; only the value reached is copied
    // on return. For "level.obstacles.0.z" the parts are "level", "obstacles", "0" and "z", and
    // the walk stops once start has passed the end of the path.
    const nlohmann::ordered_json* at = &root;
    std::size_t start = 0;
    found = true;
    while (start <= path.size()) {
        const std::size_t dot = std::min(path.find('.', start), path.size());
        const std::string part = path.substr(start, dot - start);
        start = dot + 1;
        // A real member wins over the special word, so an object that has a member called "size"
        // yields that member and not its length.
        if (at->is_object() && at->contains(part)) {
            at = &(*at)[part];
        } else if (at->is_array() && !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit) &&
                   std::stoul(part) < at->size()) {
            at = &(*at)[std::stoul(part)];
        } else if (part == "size" && (at->is_array() || at->is_object())) {
            // The length ends the walk at once; parts after "size" are not looked at.
            return at->size();
        } else {
            // A missing member is told apart from a stored null by this flag alone, since both
            // come back as null.
            found = false;
            return nullptr;
        }
    }
    return *at;
}

// Turns the stored variant into JSON of the matching type, so conditions can compare it like any
// other value. A key that is not stored gives null.
nlohmann::ordered_json settingValue(const std::string& key) {
    const engine::SettingValues all = engine::Settings::all();
    const auto found = all.find(key);
    if (found == all.end()) return nullptr;
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, found->second);
}

}  // namespace

// Construct this before the run writes its first journal line: whatever is in the file by now is
// taken as old. With 4096 bytes there already, the first read begins at byte 4096.
SimRunner::SimRunner(std::vector<SimAction> list, SimOptions opts, GameProbe& gameProbe)
    : actions(std::move(list)), options(std::move(opts)), probe(gameProbe) {
    // Only this run's journal lines count: a data folder used before keeps its old ones.
    std::error_code ec;
    const std::string path = journalPath();
    if (!path.empty() && std::filesystem::exists(path, ec)) journalOffset = std::filesystem::file_size(path, ec);
}

// Refuses a script that could not succeed, before any frame runs; a misspelt screen name in a
// waitFor would otherwise show only after its whole timeout. On false, failure holds the reason.
// It also moves index past the leading lines it carries out, so it has to run before the first
// Tick.
bool SimRunner::Setup() {
    const auto& screens = GameProbe::ScreenNames();
    for (const SimAction& a : actions) {
        const SimCondition& c = a.condition;
        if ((a.verb == SimAction::Verb::WaitFor || a.verb == SimAction::Verb::Expect) &&
            c.kind == SimCondition::Kind::Screen &&
            std::find(screens.begin(), screens.end(), c.subject) == screens.end()) {
            std::string known;
            for (const auto& s : screens) known += (known.empty() ? "" : ", ") + s;
            failure =
                fmt::format("{}: {}: there is no screen {}; the screens are {}", a.where, a.text, c.subject, known);
            return false;
        }
        if (a.verb == SimAction::Verb::Screenshot && engine::Application::mode() != engine::RunMode::Offscreen) {
            failure = fmt::format("{}: {}: this run draws nothing, so it cannot take pictures", a.where, a.text);
            return false;
        }
    }
    // The tuning records are read once, when the SDK has started; leading lines that set them go first.
    while (index < actions.size() &&
           (actions[index].verb == SimAction::Verb::RemoteConfig || actions[index].verb == SimAction::Verb::Log)) {
        const SimAction& a = actions[index];
        if (a.verb == SimAction::Verb::Log) {
            engine::Log::info("script: {}", a.name);
        } else {
            // Each of these lines replaces the whole file, so of two leading remoteConfig lines
            // the second one's records are what the SDK finds.
            const std::string& folder = engine::DataFolder();
            if (folder.empty() || !engine::WriteTextFileAtomic(folder + DevelopmentBackend::RemoteConfigFileName,
                                                               a.json.dump(2) + "\n")) {
                failure = fmt::format("{}: {}: cannot write {} into the data folder", a.where, a.text,
                                      DevelopmentBackend::RemoteConfigFileName);
                return false;
            }
        }
        // Lines handled here are not run again by Tick. For log, remoteConfig, tap, remoteConfig
        // the index stops at 2, the tap; the last line goes through ApplyRemoteConfig, which
        // refuses it once the SDK is initialized.
        ++index;
    }
    return true;
}

// Real time for the coming frame: one step on, plus any time spent in the background. The absence
// is cleared as it is handed out, so call this once per frame. With a step of 0.02 s and 5 s away,
// the next frame is 5.02 s later and the one after it 0.02 s.
double SimRunner::NextRealtime() {
    const double next = engine::Time::realtimeSinceStartup() + options.dt + awaySeconds;
    awaySeconds = 0;
    return next;
}

// The script's own clock counts only frames that ran, so time in the background does not use up a
// timeout.
void SimRunner::FrameRan() { seconds += options.dt; }

// Keeps the first message; later ones are usually consequences of it. Once it is set, Tick runs no
// further action.
void SimRunner::Fail(std::string message) {
    if (failure.empty()) failure = std::move(message);
}

// Puts the script position and the line's text before the reason, and gives back the status so
// callers can return it directly.
SimRunner::Status SimRunner::Failed(const SimAction& a, const std::string& why) {
    failure = fmt::format("{}: {}: {}", a.where, a.text, why);
    return Status::Failed;
}

// Only the down is fed here. The up waits in pendingUp for the start of the next Tick, so a frame
// can run with the finger on the control.
void SimRunner::Press(glm::vec2 point) {
    engine::Input::fingerDown(kTapFinger, point);
    pendingUp = point;
}

// Makes a single attempt and never waits; callers decide whether to try again. On false nothing
// was pressed and problem says why.
bool SimRunner::TryTap(const std::string& wanted, std::string& problem) {
    const SimTouch::Target target = SimTouch::CheckTap(wanted);
    problem = target.problem;
    if (!problem.empty()) return false;
    Press(target.inputPoint);
    engine::Log::info("sim: tap {} at ({:.0f}, {:.0f})", SimTouch::PathOf(*target.object), target.inputPoint.x,
                      target.inputPoint.y);
    return true;
}

void SimRunner::SetAutopilot(bool on) { Autopilot::Switch(autopilot, on); }

// Serves remoteConfig lines that Setup did not take, those standing after some other action. It
// can work only while the SDK is not initialized.
bool SimRunner::ApplyRemoteConfig(const nlohmann::ordered_json& records, std::string& problem) {
    if (Gravlet::IsInitialized()) {
        problem =
            "comes too late: the SDK has started and the loader has read the tuning records; put remoteConfig "
            "lines first";
        return false;
    }
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    const std::string& folder = engine::DataFolder();
    if (!dev || folder.empty()) {
        problem = "needs the development SDK and a data folder";
        return false;
    }
    if (!engine::WriteTextFileAtomic(folder + DevelopmentBackend::RemoteConfigFileName, records.dump(2) + "\n")) {
        problem = "cannot write the remote configuration file";
        return false;
    }
    // The reload reads sdk_dev.json too; the steering in force stays.
    const DevBackendSettings steering = dev->Settings();
    // The order matters: the settings are copied before the reload and applied after it, otherwise
    // the values from the file would replace what earlier script lines had set.
    dev->ReloadFiles();
    dev->ApplySettings(steering);
    return true;
}

// Reads only what was added since the last call and appends it to the lines already parsed, so
// polling each frame stays cheap. The returned list is the member itself and grows with later
// calls. When the file cannot be opened, the lines known so far are returned.
const std::vector<nlohmann::ordered_json>& SimRunner::JournalLines() {
    // Events still held by the backend have to reach the file first, or a line just logged would
    // be missed.
    if (DevelopmentBackend* dev = DevelopmentBackend::Current()) dev->FlushEvents();
    std::ifstream in(journalPath(), std::ios::binary);
    if (!in) return journal;
    in.seekg(static_cast<std::streamoff>(journalOffset));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    journalOffset += chunk.size();
    // A read may end in the middle of a line. After one full line and the text {"b" without a
    // newline, the full line is parsed now and {"b" stays here until the rest has arrived.
    journalPartial += chunk;
    std::size_t start = 0;
    for (std::size_t end; (end = journalPartial.find('\n', start)) != std::string::npos; start = end + 1) {
        auto line = nlohmann::ordered_json::parse(journalPartial.substr(start, end - start), nullptr, false);
        // Text that is not valid JSON is passed over without an error: the parser is told not to
        // throw and marks the value as discarded.
        if (!line.is_discarded()) journal.push_back(std::move(line));
    }
    journalPartial.erase(0, start);
    return journal;
}

// Returns the verdict together with a sentence on what was actually found, which WaitFor and
// Expect put into their failure messages. A condition that is false is no error here.
SimRunner::Evaluation SimRunner::Evaluate(const SimCondition& c) {
    using Kind = SimCondition::Kind;
    switch (c.kind) {
        case Kind::Screen: {
            const std::string screen = GameProbe::ScreenShown();
            return {screen == c.subject, "the screen shown is " + screen};
        }
        case Kind::Active: {
            // This asks only whether the object can be located, not whether a tap would reach it;
            // Tap uses the stricter CheckTap.
            const SimTouch::Target t = SimTouch::Locate(c.subject);
            return {t.object != nullptr, t.object ? SimTouch::PathOf(*t.object) + " is active" : t.problem};
        }
        case Kind::Setting: {
            // A key that is not stored is still compared, as null, so the operator decides the
            // outcome and the text says that nothing is stored.
            const nlohmann::ordered_json v = settingValue(c.subject);
            return {CompareJson(v, c.op, c.value), v.is_null() ? "no value is stored under " + c.subject
                                                               : fmt::format("{} is {}", c.subject, v.dump())};
        }
        case Kind::Dump: {
            bool found = false;
            // One dump serves both sides of an "@" comparison, so both values belong to the same
            // moment.
            const nlohmann::ordered_json dump = probe.Dump();
            const nlohmann::ordered_json v = member(dump, c.subject, found);
            if (!found) return {false, "the dump has no " + c.subject};
            // "@path" compares with another member of the same dump, "@path+5" or "@path-5" with it moved by a number.
            if (c.value.is_string() && c.value.get<std::string>().starts_with("@")) {
                std::string other = c.value.get<std::string>().substr(1);
                double offset = 0;
                // The first plus or minus ends the path, so a member whose name contains one
                // cannot be named here. For "@path-5" the path is "path" and strtod reads "-5",
                // sign included.
                if (const auto sign = other.find_first_of("+-"); sign != std::string::npos) {
                    offset = std::strtod(other.c_str() + sign, nullptr);
                    other.resize(sign);
                }
                bool otherFound = false;
                nlohmann::ordered_json w = member(dump, other, otherFound);
                if (!otherFound) return {false, "the dump has no " + other};
                // The offset is applied to numbers only; another kind of value is compared
                // unmoved. The sum is a double even when the member is an integer.
                if (offset != 0 && w.is_number()) w = w.get<double>() + offset;
                return {CompareJson(v, c.op, w), fmt::format("{} is {} and {} is {}", c.subject, v.dump(),
                                                             c.value.get<std::string>(), w.dump())};
            }
            return {CompareJson(v, c.op, c.value), fmt::format("{} is {}", c.subject, v.dump())};
        }
        case Kind::Journal: {
            // Counts matches over the whole run so far, not since the previous action, so an
            // expected count has to include earlier events.
            const auto& lines = JournalLines();
            const int n = static_cast<int>(
                std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return JsonContains(l, c.value); }));
            return {CompareJson(n, c.countOp, c.count),
                    fmt::format("{} of this run's {} journal lines match", n, lines.size())};
        }
        case Kind::Ad: {
            const std::string ad = GameProbe::AdShown();
            // A condition without a placement accepts any ad; with one, the placement has to be
            // equal.
            return {!ad.empty() && (c.subject.empty() || ad == c.subject),
                    ad.empty() ? "no ad is on screen" : "the ad on screen is " + ad};
        }
        case Kind::NoAd: {
            const std::string ad = GameProbe::AdShown();
            return {ad.empty(), ad.empty() ? "no ad is on screen" : "the ad on screen is " + ad};
        }
    }
    return {};
}

// Call once before each frame. True means the script needs another frame; false means it has
// ended, and failure tells whether it ended badly.
bool SimRunner::Tick() {
    if (!failure.empty()) return false;
    // The release comes before any action runs, so the action after a tap already finds the finger
    // lifted.
    if (pendingUp) {
        engine::Input::fingerUp(kTapFinger, *pendingUp);
        pendingUp.reset();
    }
    while (index < actions.size()) {
        const Status s = Run(actions[index]);
        if (s == Status::Failed) return false;
        if (s == Status::Wait) return true;
        // Actions that finish at once follow each other within the same tick, with no frame
        // between them. The per-action state is reset here so that the next one starts from phase
        // 0 with its own start time.
        ++index;
        fresh = true;
        phase = 0;
        step = 0;
        framesLeft = 0;
        lastProblem.clear();
    }
    // The last finger comes up before the run ends.
    return pendingUp.has_value();
}

// Carries out one step of an action. It is called again each tick until it returns Done or Failed,
// with phase, step and framesLeft carrying the progress between calls.
SimRunner::Status SimRunner::Run(const SimAction& a) {
    using Verb = SimAction::Verb;
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    if (fresh) {
        fresh = false;
        startedAt = seconds;
    }
    const double waited = seconds - startedAt;
    switch (a.verb) {
        case Verb::Wait:
            if (phase == 0) {
                phase = 1;
                framesLeft = a.time.Frames(options.dt);
            }
            // For 2 frames the calls see 2, 1 and 0: two waits, then Done on the third, so exactly
            // two frames have run in between.
            return framesLeft-- > 0 ? Status::Wait : Status::Done;

        case Verb::WaitFor: {
            phase = 1;
            // The condition is judged before the limit, so one that comes true on the very last
            // tick still passes.
            const Evaluation e = Evaluate(a.condition);
            if (e.ok) return Status::Done;
            if (waited >= a.time.seconds && a.time.frames < 0)
                return Failed(a, fmt::format("waited {} for {}, in vain: {}", a.time.Describe(), a.condition.Describe(),
                                             e.actual));
            // A limit in frames ignores the seconds. With 3 frames the condition is judged four
            // times, on arrival and after each frame, and the fourth miss fails.
            if (a.time.frames >= 0 && step++ >= a.time.frames)
                return Failed(a, fmt::format("waited {} for {}, in vain: {}", a.time.Describe(), a.condition.Describe(),
                                             e.actual));
            return Status::Wait;
        }

        case Verb::Expect: {
            const Evaluation e = Evaluate(a.condition);
            return e.ok ? Status::Done : Failed(a, "expected " + a.condition.Describe() + ", but " + e.actual);
        }

        case Verb::Tap: {
            if (phase == 1) return Status::Done;  // the finger came up at the start of this tick
            std::string problem;
            if (TryTap(a.name, problem)) {
                phase = 1;
                return Status::Wait;
            }
            // With a limit of 0 s the first miss already fails; otherwise the tap is tried again
            // each tick until the control can be tapped.
            if (waited >= a.time.seconds)
                return Failed(
                    a, a.time.seconds > 0 ? fmt::format("{} (tried for {})", problem, a.time.Describe()) : problem);
            return Status::Wait;
        }

        case Verb::Drag:
        case Verb::SteerTo: {
            if (phase == 0 && a.verb == Verb::SteerTo) {
                // A player watching the ball swipes sideways as far as the turn needs.
                PlayerController* player = PlayerController::Instance();
                GameManager* game = GameManager::Instance();
                if (!player || !game || game->PlayerRotationSpeed == 0.f) return Failed(a, "no ball to steer");
                // The remainder picks the shorter way round, from -180 to 180 degrees. From angle
                // 10 to direction 350 the difference of 340 becomes -20; at a rotation speed of
                // 0.5 the swipe is 40 units to the left. The check above keeps a speed of zero out
                // of that division.
                const float turn = std::remainder(a.direction - player->Angle(), 360.f);
                const glm::vec2 screen(engine::UiSystem::screenSize());
                dragFrom = {screen.x * 0.5f, screen.y * 0.6f};
                dragTo = dragFrom + glm::vec2(turn / game->PlayerRotationSpeed, 0.f);
                framesLeft = a.time.Frames(options.dt, 1);
                step = 0;
                phase = 1;
                engine::Input::fingerDown(kDragFinger, dragFrom);
                return Status::Wait;
            }
            if (phase == 0) {
                glm::vec2 from;
                if (a.point) {
                    // A point is given as fractions of the screen, so 0.5, 0.5 is the middle at
                    // any size.
                    from = *a.point * glm::vec2(engine::UiSystem::screenSize());
                } else {
                    const SimTouch::Target t = SimTouch::Locate(a.name);
                    if (!t.problem.empty()) return Failed(a, t.problem);
                    from = t.inputPoint;
                }
                const float radians = glm::radians(a.direction);
                dragFrom = from;
                // Direction 0 points right and 90 up: a length of 100 at 90 degrees moves the
                // finger by 0, -100.
                dragTo = from + a.length * glm::vec2(std::cos(radians), -std::sin(radians));  // y down on screen
                // Here framesLeft holds the total number of moves and is not counted down; step
                // counts up towards it.
                framesLeft = a.time.Frames(options.dt, 1);
                step = 0;
                phase = 1;
                engine::Input::fingerDown(kDragFinger, dragFrom);
                return Status::Wait;
            }
            ++step;
            // With 4 moves the finger goes to a quarter, half, three quarters and the end, one per
            // tick. The up follows the last move in the same tick, at the same point.
            const float t = static_cast<float>(step) / static_cast<float>(framesLeft);
            const glm::vec2 at = dragFrom + (dragTo - dragFrom) * std::min(t, 1.f);
            engine::Input::fingerMove(kDragFinger, at);
            if (step < framesLeft) return Status::Wait;
            engine::Input::fingerUp(kDragFinger, at);
            return Status::Done;
        }

        case Verb::Autopilot:
            SetAutopilot(a.on);
            return Status::Done;

        case Verb::Ad: {
            if (!dev) return Failed(a, "the development SDK is not running");
            DevBackendSettings next = dev->Settings();
            if (a.name == "unavailable") {
                next.rewardedAvailable = false;
            } else {
                next.rewardedAvailable = true;
                // "available" only makes ads available again and keeps a result forced earlier;
                // any other name forces that result and makes them available too.
                if (a.name != "available") next.rewardedForcedResult = a.name;
            }
            dev->ApplySettings(next);
            return Status::Done;
        }

        case Verb::CloseAd: {
            if (!dev) return Failed(a, "the development SDK is not running");
            phase = 1;
            // Asked again each tick, because the close button may appear only some time after the
            // ad. At the limit the message tells a missing ad from a button that stayed hidden.
            if (dev->Overlay() && dev->CloseOverlay()) return Status::Done;
            if (waited >= a.time.seconds) {
                const AdOverlay* ad = dev->Overlay();
                return Failed(a,
                              fmt::format("waited {} for an ad's close button: {}", a.time.Describe(),
                                          !ad ? "no ad came on screen"
                                              : "the close button of " + dev->OverlayPlacement() + " stayed hidden"));
            }
            return Status::Wait;
        }

        case Verb::TapAd:
            if (!dev || !dev->TapOverlay()) return Failed(a, "no ad on screen takes a tap (or it was tapped already)");
            return Status::Done;

        case Verb::Sdk: {
            if (!dev) return Failed(a, "the development SDK is not running");
            // One member is changed by way of JSON and all others keep their current values. The
            // check for the name stops a misspelt one from being added as a new member.
            nlohmann::ordered_json json = dev->Settings().toJson();
            if (!json.contains(a.name)) {
                std::string known;
                for (const auto& [key, v] : json.items()) known += (known.empty() ? "" : ", ") + key;
                return Failed(a, "sdk_dev.json has no member " + a.name + "; its members are " + known);
            }
            json[a.name] = a.json;
            dev->ApplySettings(DevBackendSettings::fromJson(json));
            return Status::Done;
        }

        case Verb::RemoteConfig: {
            std::string problem;
            return ApplyRemoteConfig(a.json, problem) ? Status::Done : Failed(a, problem);
        }

        case Verb::Screenshot: {
            const std::string path = outPath(options.outDir, a.name);
            std::string problem;
            if (!pictures.Take(path, problem)) return Failed(a, problem);
            engine::Log::info("sim: picture {}", path);
            return Status::Done;
        }

        case Verb::ContactSheet: {
            const std::string path = outPath(options.outDir, a.name);
            std::string problem;
            if (!pictures.WriteContactSheet(path, a.count, problem)) return Failed(a, problem);
            engine::Log::info("sim: contact sheet {}", path);
            return Status::Done;
        }

        case Verb::Dump: {
            nlohmann::ordered_json dump = probe.Dump();
            // Without a name the dump goes to standard output, otherwise to a file.
            if (a.name.empty()) {
                std::printf("%s\n", dump.dump(4).c_str());
                return Status::Done;
            }
            const std::string path = outPath(options.outDir, a.name);
            return engine::WriteTextFileAtomic(path, dump.dump(4) + "\n") ? Status::Done
                                                                          : Failed(a, "cannot write " + path);
        }

        case Verb::Back:
            engine::Input::back();
            return Status::Done;

        case Verb::Background:
            // Away: no frame runs, real time goes on.
            engine::Application::simulateBackground(true);
            // Leaving and returning happen in one tick, so the absence exists only as this sum,
            // which NextRealtime adds to the next frame. Two background lines in a row, 5 s and 10
            // s, make one jump of 15 s.
            awaySeconds += a.time.seconds;
            engine::Application::simulateBackground(false);
            return Status::Done;

        case Verb::Levels:
            return RunLevels(a);

        case Verb::Log:
            engine::Log::info("script: {}", a.name);
            return Status::Done;

        case Verb::DebugMenu:
            // A tester's F1 and a tab, or F1 again.
            if (!engine::DebugMenu::initialized()) return Failed(a, "the debug menu needs a run that draws (pictures)");
            if (a.name == "off") {
                // The call is a toggle, so without the check "off" would open a closed menu.
                if (engine::DebugMenu::visible()) engine::DebugMenu::toggle();
                return Status::Done;
            }
            if (!engine::DebugMenu::hasPage(a.name)) return Failed(a, "the debug menu has no page \"" + a.name + "\"");
            engine::DebugMenu::showPage(a.name);
            return Status::Done;

        case Verb::CheckLayout: {
            const std::vector<std::string> faults = SimTouch::CheckLayout(options.insets);
            // All faults go into one message, so a single run shows the whole list for this
            // screen.
            if (faults.empty()) return Status::Done;
            std::string all = fmt::format("{} control(s) a player cannot use as laid out on screen {}:", faults.size(),
                                          GameProbe::ScreenShown());
            for (const std::string& f : faults) all += "\n  " + f;
            return Failed(a, all);
        }
    }
    return Status::Done;
}

// A player who declines every offer: play, then no thanks, back to the menu, lose it, continue.
SimRunner::Status SimRunner::RunLevels(const SimAction& a) {
    Levels& l = levels;
    if (phase == 0) {
        phase = 1;
        l = Levels{};
        // The target counts from the levels already finished, won or lost alike: with 2 won, 1
        // lost and a count of 3 the action ends at 6.
        l.target = probe.levelsWon + probe.levelsLost + a.count;
    }
    if (probe.levelsWon + probe.levelsLost >= l.target) {
        SetAutopilot(false);
        return Status::Done;
    }
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    const std::string screen = GameProbe::ScreenShown();
    // A new screen restarts the patience clock, drops the problems noted on the old one and starts
    // again at the first chest.
    if (screen != l.screen) {
        l.screen = screen;
        l.screenSince = seconds;
        l.tried.clear();
        l.chestTaps = 0;
    }
    if (dev && dev->Overlay()) {
        // A tester closes an ad as soon as its close button shows; a video without one runs to its end.
        dev->CloseOverlay();
        // The clock is held while an ad is up, so a long video does not count as being stuck on
        // the screen beneath it.
        l.screenSince = seconds;
        return Status::Wait;
    }
    if (pendingUp || seconds - l.lastTapAt < 0.25) return Status::Wait;

    // Taps the first control in the list that takes a tap, so the order is the order of
    // preference. Success restarts the patience clock. False means that nothing was tapped, either
    // because each attempt failed or because the control is still within its pause.
    const auto tapFirst = [&](std::initializer_list<const char*> names) {
        // After a tap at 10.0 s, other controls may be tapped from 10.25 s, the same one only from
        // 11.5 s.
        for (const char* name : names) {
            // A control just tapped is given time to answer before it is tapped again.
            if (l.lastTapped == name && seconds - l.lastTapAt < 1.5) continue;
            std::string problem;
            if (TryTap(name, problem)) {
                l.lastTapped = name;
                l.lastTapAt = seconds;
                l.screenSince = seconds;
                l.tried.clear();
                return true;
            }
            // One entry per control, holding its latest problem, so trying every tick does not
            // lengthen the failure message.
            auto it = std::find_if(l.tried.begin(), l.tried.end(), [&](const auto& p) { return p.first == name; });
            if (it == l.tried.end())
                l.tried.emplace_back(name, problem);
            else
                it->second = problem;
        }
        return false;
    };
    // Seconds a screen may go without a successful tap from the list. Screens with no branch
    // below, such as "loading", are simply waited for this long.
    double patience = 30.0;
    if (screen == "menu") {
        if (options.steer) SetAutopilot(true);
        tapFirst({"PlayButton"});
    } else if (screen == "game") {
        patience = 300.0;  // a level runs for about half a minute
    } else if (screen == "fail") {
        tapFirst({"NoThanksButton", "BackToMenuButton"});
    } else if (screen == "win") {
        tapFirst({"WinNoThanksButton", "WinContinueButton", "LeaderboardContinueButton"});
    } else if (screen == "trailPopup") {
        tapFirst({"LoseItButton"});  // or it closes by itself
    } else if (screen == "chestRoom") {
        // Open what the keys open, then leave.
        if (!tapFirst({"noThanksButton"})) {
            // Chests are numbered from 1: after two taps the next is Chest#3. Reached only when
            // the leave button was not tapped this tick.
            const std::string chest = fmt::format("ChestRoom/chests/Chest#{}", l.chestTaps + 1);
            std::string problem;
            if (SimTouch::Locate(chest).object && TryTap(chest, problem)) {
                ++l.chestTaps;
                // Only the pause between taps is restarted, not the patience clock, so chest taps
                // alone do not extend the time allowed for this room.
                l.lastTapAt = seconds;
            }
        }
    } else if (screen == "shop") {
        tapFirst({"ShopScreen/back"});
    }
    if (seconds - l.screenSince < patience) return Status::Wait;
    std::string detail;
    // Lists each control tried since the last successful tap with the reason it could not be
    // tapped.
    for (const auto& [name, problem] : l.tried) detail += fmt::format("; {}: {}", name, problem);
    return Failed(a, fmt::format("the {} screen has been shown for {:.0f} s and nothing a player would tap to go on "
                                 "could be tapped{}{}",
                                 screen, seconds - l.screenSince, detail,
                                 screen == "win" ? " (a won level has no way out)" : ""));
}
