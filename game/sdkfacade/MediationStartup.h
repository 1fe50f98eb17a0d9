#pragma once

#include <functional>

/// What an ad network's start-up step may read while the mediation starts.
struct MediationStartupInfo {
    bool consent = false;           ///< the user's ads consent
    bool isCcpaApplicable = false;  ///< California's privacy rules apply to the user
};

/// Ad networks that must be set up before the mediation SDK starts register a step here. The mediation layer
/// runs the steps, in registration order, during its start-up and only when ad units are configured.
class MediationStartup {
public:
    using Step = std::function<void(const MediationStartupInfo&)>;

    /// Adds a step. Registered after the mediation has started, it runs at once (on the calling thread), so a
    /// late registration is not lost. Main thread.
    static void AddNetworkStep(Step step);
    /// Runs every registered step with `info` and remembers that the mediation has started (backends).
    static void RunSteps(const MediationStartupInfo& info);
    /// Whether RunSteps has run.
    static bool HasStarted();
    /// Forgets the steps and the start (tests).
    static void Reset();
};
