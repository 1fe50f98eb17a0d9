/*
 * Writes each entry as one line of JSON to a file and keeps the newest lines in memory, with one
 * mutex keeping both in the same order. append stores the line in memory first, then has
 * openForLine open the file, rotated if need be, and closes it after the write. lastLines reads
 * the memory alone.
 */
#include "game/sdkfacade/SdkJournal.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <cstdio>

void SdkJournal::append(const nlohmann::ordered_json& entry) {
    // Texts from the game may hold anything; replace invalid UTF-8 rather than throw from a log call.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex);
    recent.push_back(line);
    if (recent.size() > kept) recent.pop_front();
    const std::string& folder = engine::DataFolder();
    if (folder.empty()) return;
    const std::string path = folder + FileName;
    // The extra byte is the newline.
    std::FILE* file = openForLine(folder, line.size() + 1);
    const bool written = file && std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    if (file) std::fclose(file);
    if (!written && !reportedWriteFailure) {
        reportedWriteFailure = true;
        engine::Log::error("SDK journal: cannot append to {0}; lines are kept in memory only", path);
    }
}

std::FILE* SdkJournal::openForLine(const std::string& folder, std::size_t lineBytes) {
    const std::string path = folder + FileName;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return file;
    const long size = std::ftell(file);
    // An empty file is not rotated, so an overlong line still gets written. With a limit of 100, a
    // file of 90 bytes accepts 10 more but is rotated for 11.
    if (size <= 0 || static_cast<std::uintmax_t>(size) + lineBytes <= limitBytes) return file;
    std::fclose(file);
    // rename replaces the older rotated file in one step, so a reader sees either the old or the new one.
    const std::string rotated = folder + RotatedFileName;
    if (std::rename(path.c_str(), rotated.c_str()) != 0 && !reportedRotateFailure) {
        reportedRotateFailure = true;
        engine::Log::error("SDK journal: cannot rename {0} to {1}; the file grows past its limit", path, rotated);
    }
    return std::fopen(path.c_str(), "a");
}

std::vector<std::string> SdkJournal::lastLines(std::size_t count) const {
    std::lock_guard lock(mutex);
    // The comparison keeps the unsigned subtraction from wrapping.
    const std::size_t first = recent.size() > count ? recent.size() - count : 0;
    return {recent.begin() + static_cast<std::ptrdiff_t>(first), recent.end()};
}
