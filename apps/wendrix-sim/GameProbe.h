#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// Reads the game's state from the outside for automation: which screen is shown, the state dump and the small
/// per-frame checkpoint a recorded session is compared with. It only looks: nothing here changes the game.
/// One per process; `Start` before the first frame so every finished level is counted.
class GameProbe {
public:
    /// Starts counting finished levels (through the SDK's game-finished analytics event).
    void Start();
    /// Stops counting.
    void Stop();

    /// The screen the player sees on top: "loading", "menu", "game", "win", "fail", "shop", "chestRoom",
    /// "trailPopup", or "none" (the game scene without an open screen).
    static std::string ScreenShown();
    /// The names ScreenShown can give, for checking a script.
    static const std::vector<std::string>& ScreenNames();
    /// Placement of the full-screen ad on screen, empty when none.
    static std::string AdShown();

    /// Resident memory of this process in KiB (-1 where the platform does not tell).
    static long ResidentKb();

    /// Levels reported finished to the SDK since Start, won and not (failed or skipped).
    int levelsWon = 0;
    int levelsLost = 0;

    /// Wall-clock milliseconds one frame of this process took; summarised as median and worst in the dump. Kept
    /// in a fixed histogram (microsecond buckets), so a run of any length holds the same memory.
    void NoteFrameTime(double milliseconds);

    /// The state dump: screen, stored progress, shop selection and what the ball wears, the level's layout,
    /// the run, frame-time figures ("timing") and the data folder. Allocates; for the ends of runs and for
    /// scripts that ask.
    nlohmann::ordered_json Dump() const;
    /// The members of a dump that differ between two runs of the same session by nature (wall-clock figures,
    /// the data folder's path); comparisons leave them out.
    static nlohmann::ordered_json Comparable(nlohmann::ordered_json dump);

    /// The state a recorded session checks every few frames: frame, ball position and angle, run state,
    /// obstacles passed, level gains, coins and the screen. Cheap enough for every frame.
    static nlohmann::json Checkpoint();
    /// Names of the checkpoint's entries, in order, for messages.
    static const std::vector<std::string>& CheckpointNames();

private:
    static constexpr std::size_t HistogramBuckets = 100000;  // 1 µs each, up to 100 ms; slower frames count there

    std::uint64_t subscription = 0;
    std::vector<std::uint32_t> frameHistogram = std::vector<std::uint32_t>(HistogramBuckets, 0);
    std::uint64_t frames = 0;
    double worstMs = 0.0;
    std::uint64_t worstFrame = 0;
    /// Resident memory after the first finished level, the baseline of the "memory" figures.
    long rssAfterFirstLevelKb = -1;
};
