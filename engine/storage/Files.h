#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The whole file as bytes; nullopt when it is absent (silently) or cannot be read (with an error line).
std::optional<std::string> ReadTextFile(const std::string& path);

/// Replaces the file so that a crash leaves either the old or the new text, never a mix: writes a temporary
/// file in the same folder, flushes it to disk, renames it over `path` and syncs the folder. On failure the
/// old file is untouched, an error line names the path and the result is false.
bool WriteTextFileAtomic(const std::string& path, std::string_view text);

/// True for a file name WriteTextFileAtomic gives its temporaries: `<name>.tmp-` and six letters or digits.
bool IsAtomicWriteTemporary(std::string_view fileName);

/// Deletes the temporaries a killed WriteTextFileAtomic left directly in `folder` (regular files only, nothing
/// else), with an info line naming them; returns how many. Called at start, before anything writes there.
int RemoveLeftoverTemporaries(const std::string& folder);

/// True when `path` names an existing regular file (after following links).
bool FileExists(const std::string& path);

}  // namespace engine
