/*
 * Collects timed phases in a mutex-guarded list and can echo each one to the log. TracePhase and
 * mark take their times from nowMs, and both end in the three-argument record, which drops the
 * phase while tracing is off.
 */
#include "engine/core/Trace.h"

#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// The process's start as near as a static can see it: before main, when this library is loaded.
const Clock::time_point processStart = Clock::now();

struct TraceState {
    std::atomic<bool> on{false};
    std::atomic<bool> echo{true};
    std::mutex mutex;
    std::vector<Trace::Phase> phases;

    TraceState() {
        const char* value = std::getenv("WENDRIX_TRACE");
        // Unset, empty and exactly "0" leave tracing off; another value, even "00", turns it on.
        on = value && value[0] != '\0' && std::string_view(value) != "0";
    }
};

TraceState& state() {
    static TraceState s;
    return s;
}

}  // namespace

double Trace::residentMegabytes() {
#if defined(__linux__)
    // The second field of statm is the resident set in pages.
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long size = 0, resident = 0;
        const int read = std::fscanf(f, "%ld %ld", &size, &resident);
        std::fclose(f);
        // Pages times page size, over the bytes in a MiB: 2560 pages of 4096 bytes give 10.
        if (read == 2) return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
    }
#endif
    return 0.0;
}

// Relaxed order is enough, as the flag publishes no other data; the phase list has its own mutex.
bool Trace::enabled() { return state().on.load(std::memory_order_relaxed); }

void Trace::setEnabled(bool on, bool echo) {
    state().on = on;
    state().echo = echo;
}

double Trace::nowMs() { return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count(); }

void Trace::record(std::string_view name, double startMs) { record(name, startMs, nowMs()); }

void Trace::record(std::string_view name, double startMs, double end) {
    TraceState& s = state();
    if (!s.on) return;
    {
        // The lock ends with this block, so a log sink that calls phases() or clear() does not
        // deadlock.
        std::lock_guard lock(s.mutex);
        s.phases.push_back({std::string(name), startMs, end - startMs});
    }
    if (s.echo)
        Log::info("trace: {} {:.1f} ms (at {:.1f} ms, {:.0f} MB resident)", name, end - startMs, startMs,
                  residentMegabytes());
}

void Trace::mark(std::string_view name) {
    if (!enabled()) return;
    // One reading serves as start and end, so the length is exactly 0.
    const double now = nowMs();
    record(name, now, now);
}

std::vector<Trace::Phase> Trace::phases() {
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    return s.phases;
}

void Trace::clear() {
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    s.phases.clear();
}

}  // namespace engine
