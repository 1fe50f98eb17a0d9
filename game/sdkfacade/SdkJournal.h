#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

/// The development SDK's journal: one JSON object per line appended to `sdk_journal.jsonl` in the data
/// folder, so QA and automation can follow every facade call, custom event, ad outcome and ad lifecycle event.
/// The last lines are also kept in memory for the debug menu. Safe from any thread.
class SdkJournal {
public:
    /// File name inside the data folder.
    static constexpr const char* FileName = "sdk_journal.jsonl";

    /// Appends `entry` as one compact line; when the data folder cannot be written only memory keeps it.
    void append(const nlohmann::ordered_json& entry);
    /// Up to `count` of the most recent lines, oldest first.
    std::vector<std::string> lastLines(std::size_t count) const;

private:
    static constexpr std::size_t kept = 200;
    mutable std::mutex mutex;
    std::deque<std::string> recent;
    bool reportedWriteFailure = false;
};
