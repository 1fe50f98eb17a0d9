#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace Pelkin::KIV::Internal {

/// `value` clamped into the range of int.
inline int ClampToInt(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// Adds `amount` to `counter`, stopping at the limits of int instead of wrapping. Safe from any thread.
inline void SaturatingAdd(std::atomic<int>& counter, std::int64_t amount) {
    int current = counter.load(std::memory_order_relaxed);
    while (!counter.compare_exchange_weak(current, ClampToInt(static_cast<std::int64_t>(current) + amount),
                                          std::memory_order_relaxed)) {
    }
}

}  // namespace Pelkin::KIV::Internal
