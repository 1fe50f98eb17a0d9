#pragma once

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

/// A time span in a script: seconds of game time, or a number of frames.
struct SimDuration {
    double seconds = 0.0;
    int frames = -1;  ///< set when the script counted frames
    /// Frames this lasts at a step of `dt` seconds (at least `least`).
    int Frames(float dt, int least = 0) const;
    std::string Describe() const;
};

/// What a wait or an expectation looks at.
struct SimCondition {
    enum class Kind { Screen, Active, Setting, Dump, Journal, Ad, NoAd };
    Kind kind = Kind::Screen;
    /// Screen name, object name, setting key, dump path or ad placement (empty: any ad).
    std::string subject;
    /// Comparison for settings and dump members: "=", "!=", "<", "<=", ">", ">=".
    std::string op = "=";
    /// The value compared with; for Journal the pattern every matching line contains.
    nlohmann::ordered_json value;
    /// Journal: how many matching lines, compared with `countOp`.
    std::string countOp = ">=";
    int count = 1;
    /// How the script said it, for messages.
    std::string Describe() const;
};

/// One line of a script.
struct SimAction {
    enum class Verb {
        Wait,
        WaitFor,
        Expect,
        Tap,
        Drag,
        SteerTo,
        Autopilot,
        Ad,
        CloseAd,
        TapAd,
        Sdk,
        RemoteConfig,
        Screenshot,
        Dump,
        Back,
        Background,
        Levels,
        Log,
        CheckLayout,
        ContactSheet,
        DebugMenu,
    };
    Verb verb = Verb::Wait;
    /// Where it came from ("journey.sim:12") and the line's text, for messages.
    std::string where;
    std::string text;
    /// Wait and Background: how long; WaitFor, Tap and CloseAd: the time-out; Drag: its duration.
    SimDuration time;
    /// Tap and Drag: the object; Screenshot and Dump: the file; Ad: the outcome; Sdk: the member; Log: the text.
    std::string name;
    /// Drag from a point (fractions of the screen, x right, y down) instead of an object.
    std::optional<glm::vec2> point;
    /// Drag: length in pixels and direction in degrees counter-clockwise from right on screen; SteerTo: the
    /// ball angle to swipe to, in `direction`.
    float length = 0.f;
    float direction = 0.f;
    /// Autopilot on or off.
    bool on = false;
    /// Sdk: the value; RemoteConfig: the records.
    nlohmann::ordered_json json;
    SimCondition condition;
    /// Levels: how many.
    int count = 0;
};

/// Reads a script (the line format of README.md); nullopt with `error` naming the file, line and problem.
std::optional<std::vector<SimAction>> ParseSimScript(const std::string& text, const std::string& fileName,
                                                     std::string& error);
/// Compares two JSON values with `op`; numbers numerically, anything else only with "=" and "!=".
bool CompareJson(const nlohmann::ordered_json& actual, const std::string& op, const nlohmann::ordered_json& wanted);
/// Whether `line` holds every member of `pattern`, recursively (arrays and scalars must be equal).
bool JsonContains(const nlohmann::ordered_json& line, const nlohmann::ordered_json& pattern);
