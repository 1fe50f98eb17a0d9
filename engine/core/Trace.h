#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Wall-clock timing of one-off phases (start-up, scene builds, first draws), so a slow start is pinned on
/// its phase in a minute. With WENDRIX_TRACE=1 in the environment each finished phase writes one log line,
/// "trace: <name> <ms> ms (at <ms> ms, <MB> MB resident)", the start counted from the process's start. Phases are
/// kept (for the benches) only while tracing is on. Never used in per-frame code of a running level.
class Trace {
public:
    struct Phase {
        std::string name;
        /// Milliseconds from the process's start to the phase's start, and the phase's length.
        double startMs = 0.0;
        double durationMs = 0.0;
    };

    /// Whether phases are timed: WENDRIX_TRACE=1, or setEnabled(true).
    static bool enabled();
    /// Turns tracing on or off for this process (benches); `echo` writes the log lines too.
    static void setEnabled(bool on, bool echo = true);
    /// Milliseconds since the process started (the clock every phase is on).
    static double nowMs();
    /// Records a phase that ran from `startMs` to now; does nothing while tracing is off.
    static void record(std::string_view name, double startMs);
    /// Records a phase that ran from `startMs` to `endMs`.
    static void record(std::string_view name, double startMs, double endMs);
    /// Records a moment (a phase of no length), such as the first frame drawn.
    static void mark(std::string_view name);
    /// The phases recorded so far, in the order they ended.
    static std::vector<Phase> phases();
    /// The process's resident memory now, in MiB (0 where it cannot be read).
    static double residentMegabytes();
    /// Forgets the recorded phases.
    static void clear();
};

/// Times the scope it lives in as one phase of that name (a literal, or text that outlives the scope).
class TracePhase {
public:
    explicit TracePhase(std::string_view name) : phaseName(name), start(Trace::enabled() ? Trace::nowMs() : -1.0) {}
    ~TracePhase() {
        if (start >= 0.0) Trace::record(phaseName, start);
    }
    TracePhase(const TracePhase&) = delete;
    TracePhase& operator=(const TracePhase&) = delete;

private:
    std::string_view phaseName;
    double start;
};

}  // namespace engine
