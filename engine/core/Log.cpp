/*
 * Sends log lines to one replaceable sink, or to stderr when none is set. A single mutex guards
 * both the sink and each write; LogCapture installs a sink that stores lines under a lock of its
 * own.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the mutex held, so it must not log or call setSink itself: the mutex
        // is not recursive.
        currentSink()(level, text);
        return;
    }
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", toString(level).data(), static_cast<int>(text.size()), text.data());
}

void Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : state(new State) {
    Log::setSink([s = state](LogLevel level, std::string_view text) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Must come before the delete: setSink waits for a write in progress, after which nothing uses
    // the state any more. It leaves stderr as the output, not an earlier sink.
    Log::setSink({});
    delete state;
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(state->mutex);
    return state->lines;
}

int LogCapture::count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(state->mutex);
    int n = 0;
    for (const Line& line : state->lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(state->mutex);
    state->lines.clear();
}

}  // namespace engine
