#pragma once

#include "GameProbe.h"
#include "SimPictures.h"
#include "SimScript.h"

#include "engine/core/ObjectRef.h"
#include "engine/ui/SafeArea.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Autopilot;

/// How a run is set up.
struct SimOptions {
    float dt = 1.f / 60.f;
    /// Folder for screenshots and dumps named in the script.
    std::string outDir = ".";
    /// Whether `levels` steers with the autopilot.
    bool steer = true;
    /// The display insets the platform was told of (`--insets`): checkLayout keeps controls out of them.
    engine::EdgeInsets insets;
};

/// Plays a script against the running game, only between frames and only as a player or tester could: fingers
/// through engine::Input, the back key, the app going to the background, and the development SDK's steering
/// (ad outcomes, closing an ad, its settings and the remote configuration file). main() steps the frames.
class SimRunner {
public:
    SimRunner(std::vector<SimAction> actions, SimOptions options, GameProbe& probe);

    /// Checks the script against what this run can do and runs its leading remoteConfig lines, before the SDK
    /// starts; false (see Failure) when the script cannot run.
    bool Setup();
    /// Between two frames: runs actions until one has to wait for frames. False once the script has ended
    /// (Finished) or failed (Failure).
    bool Tick();
    /// Real time of the next frame: one step on, plus any time spent in the background since.
    double NextRealtime();
    /// After each frame.
    void FrameRan();
    /// Stops the run with `message` (the frame limit, for one).
    void Fail(std::string message);

    bool Finished() const { return index >= actions.size() && failure.empty(); }
    const std::string& Failure() const { return failure; }
    /// Seconds of game steps run so far.
    double Seconds() const { return seconds; }

private:
    enum class Status { Done, Wait, Failed };
    struct Evaluation {
        bool ok = false;
        std::string actual;
    };

    Status Run(const SimAction& a);
    Status RunLevels(const SimAction& a);
    Evaluation Evaluate(const SimCondition& c);
    Status Failed(const SimAction& a, const std::string& why);
    /// Presses at `point` now; the finger comes up before the next actions, a frame later.
    void Press(glm::vec2 point);
    /// Taps `wanted` when a tap would press it; false with `problem` set otherwise.
    bool TryTap(const std::string& wanted, std::string& problem);
    void SetAutopilot(bool on);
    bool ApplyRemoteConfig(const nlohmann::ordered_json& records, std::string& problem);
    const std::vector<nlohmann::ordered_json>& JournalLines();

    std::vector<SimAction> actions;
    SimOptions options;
    GameProbe& probe;
    SimPictures pictures;
    std::size_t index = 0;
    std::string failure;

    // The running action's state, reset when it ends.
    bool fresh = true;
    int phase = 0;
    double startedAt = 0;
    int framesLeft = 0;
    int step = 0;
    glm::vec2 dragFrom{0.f}, dragTo{0.f};
    std::string lastProblem;

    // `levels`: the target count, what is on screen since when, the last tap and each control's last problem.
    struct Levels {
        int target = 0;
        std::string screen;
        double screenSince = 0;
        double lastTapAt = -1;
        std::string lastTapped;
        int chestTaps = 0;
        std::vector<std::pair<std::string, std::string>> tried;
    } levels;

    std::optional<glm::vec2> pendingUp;
    double seconds = 0;
    double awaySeconds = 0;
    engine::ObjectRef<Autopilot> autopilot;
    std::uintmax_t journalOffset = 0;
    std::string journalPartial;
    std::vector<nlohmann::ordered_json> journal;
};
