#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log. Safe to call from any thread; lines reach the sink whole.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes an informational line.
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    /// Writes a warning line: something is off but the game goes on normally.
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    /// Writes an error line: bad data or a failed operation that got a safe fallback.
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    /// Formats with {fmt} ("{0}" positional arguments) and writes an info line.
    template <typename... Args>
    static void info(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Formats with {fmt} and writes a warning line.
    template <typename... Args>
    static void warning(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Formats with {fmt} and writes an error line.
    template <typename... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Writes one line at the given level to the current sink.
    static void write(LogLevel level, std::string_view text);
    /// Replaces the sink; an empty sink restores the default (standard error).
    static void setSink(Sink sink);
};

/// Text of a level as it appears in the default sink ("info", "warning", "error").
std::string_view toString(LogLevel level);

/// Captures every log line while it lives, for tests; restores the previous sink after.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    /// Starts capturing; lines no longer reach standard error.
    LogCapture();
    /// Stops capturing and restores the default sink.
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines captured so far, in order.
    std::vector<Line> lines() const;
    /// How many captured lines at `level` contain `fragment`.
    int count(LogLevel level, std::string_view fragment = {}) const;
    /// Forgets the lines captured so far.
    void clear();

private:
    struct State;
    State* state;
};

}  // namespace engine
