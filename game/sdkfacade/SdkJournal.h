#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

/// The development SDK's journal: one JSON object per line appended to `sdk_journal.jsonl` in the data
/// folder, so QA and automation can follow every facade call, custom event, ad outcome and ad lifecycle event.
/// The file is rotated at a size limit, so a long session cannot fill the device. The last lines are also kept
/// in memory for the debug menu. Safe from any thread.
class SdkJournal {
public:
    /// File name inside the data folder: always the current lines.
    static constexpr const char* FileName = "sdk_journal.jsonl";
    /// The lines before them: the current file takes this name when the next line would take it past the
    /// limit, replacing the one there, so the journal keeps at most twice the limit on disk.
    static constexpr const char* RotatedFileName = "sdk_journal.1.jsonl";
    /// The limit of the current file unless a test gives another.
    static constexpr std::uintmax_t DefaultLimitBytes = 4 * 1024 * 1024;

    /// A journal whose file is rotated before it would grow past `limitBytes` (a single longer line gets a
    /// file of its own).
    explicit SdkJournal(std::uintmax_t limitBytes = DefaultLimitBytes) : limitBytes(limitBytes) {}

    /// Appends `entry` as one compact line; when the data folder cannot be written only memory keeps it.
    void append(const nlohmann::ordered_json& entry);
    /// Up to `count` of the most recent lines, oldest first.
    std::vector<std::string> lastLines(std::size_t count) const;

private:
    // The current file opened for appending `lineBytes`, rotated first when they would not fit. Holds `mutex`.
    std::FILE* openForLine(const std::string& folder, std::size_t lineBytes);

    static constexpr std::size_t kept = 200;
    const std::uintmax_t limitBytes;
    mutable std::mutex mutex;
    std::deque<std::string> recent;
    bool reportedWriteFailure = false;
    bool reportedRotateFailure = false;
};
