#pragma once

#include <cstdint>
#include <limits>

namespace engine {

/// a + b for 32-bit totals, held at INT_MIN or INT_MAX instead of wrapping (a wrapped coin or score total
/// would turn a rich player poor).
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

/// a × b for 32-bit totals, held at INT_MIN or INT_MAX instead of wrapping.
constexpr std::int32_t saturatingMultiply(std::int32_t a, std::int32_t b) {
    const std::int64_t product = std::int64_t{a} * std::int64_t{b};
    if (product > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (product < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);
}

}  // namespace engine
