#pragma once

#include <atomic>
#include <cstddef>

/// Counts global operator new calls in the program that links
/// AllocationCounter.cpp. Sanitizer builds keep their own allocator and count
/// nothing (available() is false there).
namespace allocations {
/// Allocations made so far by any thread.
std::size_t count();
/// Whether counting works in this build.
bool available();
}  // namespace allocations
