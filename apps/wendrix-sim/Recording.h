#pragma once

#include "GameProbe.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A recorded session: what the game needs to play it again exactly. The seed of engine::Random, the screen
/// size, the stored state at the start (settings and the few files the game and the development SDK read),
/// each frame's step and real time, every input fed to engine::Input and every pause, SDK steering and screen
/// change with the frame it arrived before, a checkpoint every `checkEvery` frames and the final state dump.
///
/// An event's frame is Time::frameCount() when it arrived: the number of frames that had started, so a replay
/// feeds it in once that many frames have run.
struct Recording {
    static constexpr const char* Format = "wendrix-session";
    static constexpr int Version = 1;

    std::uint32_t seed = 0;
    int screenWidth = 540;
    int screenHeight = 960;
    int checkEvery = 10;
    /// {"settings": {key: value}, "files": {name: text}}: the data folder as the session found it.
    nlohmann::ordered_json start = nlohmann::ordered_json::object();
    /// Per frame: unscaled step (seconds) and real time since start-up.
    struct Frame {
        float delta = 0.f;
        double realtime = 0.0;
    };
    std::vector<Frame> frames;
    /// {"frame": n, "type": "down" | "move" | "up" | "cancel" | "back" | "pause" | "sdk" | "screen", ...}.
    std::vector<nlohmann::ordered_json> events;
    /// GameProbe::Checkpoint() arrays, one every `checkEvery` frames.
    std::vector<nlohmann::json> checks;
    /// GameProbe::Dump() at the end.
    nlohmann::ordered_json finalDump;

    /// Files of the data folder that a session's start state holds.
    static const std::vector<std::string>& StartFiles();
    /// The data folder's stored state now (settings and StartFiles), for `start`.
    static nlohmann::ordered_json CaptureStart();
    /// Puts `start` into the data folder: every setting replaced, each file written or removed.
    static void RestoreStart(const nlohmann::ordered_json& start);

    /// Writes the recording as JSON; false with an error line when it cannot.
    bool Save(const std::string& path) const;
    /// Reads a recording; nullopt with `error` set when the file is missing, malformed or of another format.
    static std::optional<Recording> Load(const std::string& path, std::string& error);
};

/// Records the running game into a Recording: hooks engine::Input's feeds, the shell's pause and the
/// development SDK's steering, and takes each frame's clock and checkpoints from `AfterFrame`.
class SessionRecorder {
public:
    /// Captures the start state and seeds engine::Random with `seed`; before the SDK and the scenes start.
    void Begin(std::uint32_t seed, int screenWidth, int screenHeight);
    /// Hooks the development SDK's steering (after Gravlet::Initialize); nothing when another backend runs.
    void AttachSdk();
    /// After each shell frame: notes the frame's clock when one ran, a screen change and the checkpoint.
    void AfterFrame();
    /// Unhooks, takes the final dump and writes the file; false when it cannot be written.
    bool Finish(const std::string& path);

    GameProbe probe;

private:
    void Note(nlohmann::ordered_json event);

    Recording recording;
    int feedListener = -1;
    std::int64_t framesSeen = 0;
    int width = 0;
    int height = 0;
    bool active = false;
};
