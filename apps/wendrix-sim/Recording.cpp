/*
 * Captures a play session as data and moves it to and from a JSON file. Begin drops the previous
 * recording, stores the start state and installs listeners; after that inputs, pauses and SDK
 * steering pass through one stamping method into a single event list, while AfterFrame adds clocks
 * and checkpoints. Finish removes the hooks, takes the last dump and saves. The listeners point
 * back at the recorder, so it must stay in place from Begin to Finish. Loading a recording does
 * not touch the stored state; restoring that is a separate call.
 */
#include "Recording.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/sdkfacade/DevBackendSettings.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/shop/data/ShopRuntimeData.h"

#include <cstdio>
#include <variant>

namespace {

// These words are the event types in the saved file, so changing one makes existing recordings
// unreadable to whatever matches on them.
const char* feedType(engine::InputFeed::Kind kind) {
    using K = engine::InputFeed::Kind;
    switch (kind) {
        case K::FingerDown:
            return "down";
        case K::FingerMove:
            return "move";
        case K::FingerUp:
            return "up";
        case K::CancelAll:
            return "cancel";
        case K::Back:
            return "back";
    }
    return "?";
}

}  // namespace

// Capturing and restoring both walk this list, so a file added here is saved and put back.
// Restoring a recording made before the addition removes that file, since the recording has no
// text for it.
const std::vector<std::string>& Recording::StartFiles() {
    static const std::vector<std::string> files{
        std::string(Pelkin::Shop::ShopRuntimeData::ItemFileName) + ".json",
        std::string(Pelkin::Shop::ShopRuntimeData::PreSelectedItemFileName) + ".json", DevBackendSettings::FileName,
        DevelopmentBackend::RemoteConfigFileName};
    return files;
}

nlohmann::ordered_json Recording::CaptureStart() {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const auto& [key, value] : engine::Settings::all())
        settings[key] = std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    const std::string& folder = engine::DataFolder();
    // Without a data folder only the settings are captured. A file that cannot be read gets no
    // entry, and RestoreStart takes a missing entry to mean that the file must not exist. Folder
    // and name are simply joined, so the folder has to end in a separator.
    if (!folder.empty())
        for (const std::string& name : StartFiles())
            if (auto text = engine::ReadTextFile(folder + name)) files[name] = *text;
    return {{"settings", std::move(settings)}, {"files", std::move(files)}};
}

// Clears before it fills, so settings that the recording does not know cannot leak into the
// replay. This is destructive: a start value without settings or files leaves no settings and none
// of the listed files.
void Recording::RestoreStart(const nlohmann::ordered_json& start) {
    engine::Settings::deleteAll();
    if (start.contains("settings") && start["settings"].is_object())
        for (const auto& [key, value] : start["settings"].items()) {
            // The JSON type picks the setter, so the integer test must stay apart from the float
            // one. A float of 2.0 is written as "2.0" and comes back as a float, not as the
            // integer 2. Booleans, null and nested values end in the warning.
            if (value.is_number_integer())
                engine::Settings::setInt(key, value.get<int>());
            else if (value.is_number_float())
                engine::Settings::setFloat(key, value.get<float>());
            else if (value.is_string())
                engine::Settings::setString(key, value.get<std::string>());
            else
                engine::Log::warning("replay: stored setting {} has the value {}, which no setting can hold; left out",
                                     key, value.dump());
        }
    const std::string& folder = engine::DataFolder();
    if (folder.empty()) return;
    const nlohmann::ordered_json files = start.value("files", nlohmann::ordered_json::object());
    // Goes by the fixed list, not by the names in the recording, so a recording can write or
    // delete no other file in the data folder.
    for (const std::string& name : StartFiles()) {
        const std::string path = folder + name;
        if (files.contains(name) && files[name].is_string())
            engine::WriteTextFileAtomic(path, files[name].get<std::string>());
        else if (engine::FileExists(path))
            std::remove(path.c_str());
    }
}

bool Recording::Save(const std::string& path) const {
    nlohmann::ordered_json out;
    out["format"] = Format;
    out["version"] = Version;
    out["seed"] = seed;
    out["screen"] = {screenWidth, screenHeight};
    out["checkEvery"] = checkEvery;
    out["start"] = start;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The float step is widened to double and printed with enough digits to read back to the same
    // float, which an exact replay needs.
    for (const Frame& f : frames) list.push_back({f.delta, f.realtime});
    out["frames"] = std::move(list);
    out["events"] = events;
    out["checks"] = checks;
    out["final"] = finalDump;
    // One frame, event or check per line: large, but readable and diffable.
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : out.items()) {
        text += first ? "" : ",\n";
        first = false;
        text += nlohmann::ordered_json(key).dump() + ": ";
        // Arrays are opened up to one element per line, except the screen's two numbers; other
        // values stay on one line. Separators go in front of all but the first element, so no
        // comma trails and an empty array is written as "[]".
        if (value.is_array() && key != "screen") {
            text += "[";
            for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ",\n  " : "\n  ") + value[i].dump();
            text += value.empty() ? "]" : "\n]";
        } else {
            text += value.dump();
        }
    }
    text += "\n}\n";
    if (engine::WriteTextFileAtomic(path, text)) return true;
    engine::Log::error("recording: cannot write {}", path);
    return false;
}

std::optional<Recording> Recording::Load(const std::string& path, std::string& error) {
    const auto text = engine::ReadTextFile(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test turns into an error text.
    const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = path + " is not JSON";
        return std::nullopt;
    }
    if (json.value("format", "") != Format || json.value("version", 0) != Version) {
        error = fmt::format("{} is not a {} recording of version {}", path, Format, Version);
        return std::nullopt;
    }
    // at() throws when a required member is missing and get() when a type is wrong; the catch
    // below turns both into error text. So seed, screen, frames and events are required, while
    // checkEvery, start, checks and final fall back to defaults. The partly filled Recording is
    // never handed out.
    try {
        Recording r;
        r.seed = json.at("seed").get<std::uint32_t>();
        r.screenWidth = json.at("screen").at(0).get<int>();
        r.screenHeight = json.at("screen").at(1).get<int>();
        r.checkEvery = json.value("checkEvery", 10);
        r.start = json.value("start", nlohmann::ordered_json::object());
        for (const auto& f : json.at("frames")) r.frames.push_back({f.at(0).get<float>(), f.at(1).get<double>()});
        for (const auto& e : json.at("events")) {
            if (!e.contains("frame") || !e.contains("type")) {
                error = fmt::format("{}: an event without frame or type: {}", path, e.dump());
                return std::nullopt;
            }
            r.events.push_back(e);
        }
        for (const auto& c : json.value("checks", nlohmann::ordered_json::array())) r.checks.push_back(c);
        r.finalDump = json.value("final", nlohmann::ordered_json());
        // checkEvery is a divisor in frame arithmetic, so zero has to be refused here, before
        // anyone uses the recording.
        if (r.screenWidth <= 0 || r.screenHeight <= 0 || r.checkEvery <= 0) {
            error = path + ": screen size and checkEvery must be positive";
            return std::nullopt;
        }
        return r;
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("{}: {}", path, e.what());
        return std::nullopt;
    }
}

// The start state is captured before the listeners go in and before active is set. The size is
// stored twice: the recording keeps the starting size, while width and height follow later
// changes.
void SessionRecorder::Begin(std::uint32_t seed, int screenWidth, int screenHeight) {
    recording = Recording{};
    recording.seed = seed;
    recording.screenWidth = width = screenWidth;
    recording.screenHeight = height = screenHeight;
    recording.start = Recording::CaptureStart();
    engine::Random::seed(seed);
    // Starting from the current count keeps a frame that ran before Begin from being recorded as
    // the session's first.
    framesSeen = engine::Time::frameCount();
    feedListener = engine::Input::addFeedListener([this](const engine::InputFeed& feed) {
        nlohmann::ordered_json event = {{"type", feedType(feed.kind)}};
        using K = engine::InputFeed::Kind;
        // Only finger events carry an id and a position; for cancel and back the type says it all.
        if (feed.kind == K::FingerDown || feed.kind == K::FingerMove || feed.kind == K::FingerUp) {
            event["finger"] = feed.fingerId;
            event["x"] = feed.position.x;
            event["y"] = feed.position.y;
        }
        Note(std::move(event));
    });
    engine::Application::setPauseListener([this](bool paused) { Note({{"type", "pause"}, {"paused", paused}}); });
    probe.Start();
    active = true;
}

// Needs a development backend that already exists, which is why this is separate from Begin. The
// steering members are copied flat beside "type", so an event has no nested object to unpack.
void SessionRecorder::AttachSdk() {
    if (DevelopmentBackend* dev = DevelopmentBackend::Current())
        dev->OnSteered = [this](const nlohmann::ordered_json& steer) {
            nlohmann::ordered_json event = {{"type", "sdk"}};
            for (const auto& [key, value] : steer.items()) event[key] = value;
            Note(std::move(event));
        };
}

// The frame is inserted first and so leads the line in the saved file. Events keep their order of
// arrival, which matters when several share a frame, such as a down and an up.
void SessionRecorder::Note(nlohmann::ordered_json event) {
    nlohmann::ordered_json stamped = {{"frame", engine::Time::frameCount()}};
    for (auto& [key, value] : event.items()) stamped[key] = std::move(value);
    recording.events.push_back(std::move(stamped));
}

void SessionRecorder::AfterFrame() {
    if (!active) return;
    const glm::ivec2 screen = engine::UiSystem::screenSize();
    // Checked before the test for a new frame, so a resize is noted even when no frame ran. The
    // event carries the count of frames already run, so the new size applies from the next one.
    if (screen.x != width || screen.y != height) {
        width = screen.x;
        height = screen.y;
        Note({{"type", "screen"}, {"width", width}, {"height", height}});
    }
    // One call adds at most one clock entry, so this has to be called after each frame or frames
    // go missing from the list. Checkpoints follow the engine's count: with checkEvery at 10 they
    // fall on frames 10, 20 and 30, even if recording began at frame 4.
    const std::int64_t frames = engine::Time::frameCount();
    if (frames == framesSeen) return;  // in the background: no frame ran
    framesSeen = frames;
    recording.frames.push_back({engine::Time::unscaledDeltaTime(), engine::Time::realtimeSinceStartup()});
    if (frames % recording.checkEvery == 0) recording.checks.push_back(GameProbe::Checkpoint());
}

// Clearing active first makes a second call return false without writing again. The hooks are
// removed before the dump, so nothing adds events while the file is being built.
bool SessionRecorder::Finish(const std::string& path) {
    if (!active) return false;
    active = false;
    engine::Input::removeFeedListener(feedListener);
    engine::Application::setPauseListener(nullptr);
    if (DevelopmentBackend* dev = DevelopmentBackend::Current()) dev->OnSteered = nullptr;
    recording.finalDump = probe.Dump();
    probe.Stop();
    const bool saved = recording.Save(path);
    if (saved)
        engine::Log::info("recording: {} frames, {} events, seed {} written to {}", recording.frames.size(),
                          recording.events.size(), recording.seed, path);
    return saved;
}
