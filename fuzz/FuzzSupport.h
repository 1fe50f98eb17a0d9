#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared by every harness in this folder. Each harness is one LLVMFuzzerTestOneInput that hands the bytes to a
// parser of outside input exactly as the game would; ReplayMain.cpp runs the same function over the committed
// corpus in the ordinary builds.

namespace fuzz {

/// The input as text, byte for byte (NUL and non-UTF-8 bytes included).
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

/// Sends log lines nowhere from the first call on: bad input logs on most runs, and writing the lines would take
/// most of the time. The lines are still formatted, so formatting of input-made text is exercised. With
/// WENDRIX_FUZZ_LOG=1 in the environment they reach standard error (to see what a crashing input logged).
void quietLogs();

}  // namespace fuzz
