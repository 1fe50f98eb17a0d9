#include "engine/core/Random.h"

#include <cstdint>
#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// 24 random bits map exactly onto float steps, so 0 and 1 are both reachable.
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1u;

// A draw in [0, count), unbiased (Lemire's multiply-and-reject). Written out rather than left to
// std::uniform_int_distribution, whose algorithm each standard library chooses for itself: the same seed must
// give the same level on the desktop, the phone and in the browser (their libraries differ). This is the one
// GCC's library uses for a 32-bit generator, so seeds recorded on the desktop keep their levels.
std::uint32_t below(std::uint32_t count) {
    std::mt19937& g = generator();
    std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(g())) * count;
    auto low = static_cast<std::uint32_t>(product);
    if (low < count) {
        const std::uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(g())) * count;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// One of the `count` integers from `lowest` on.
int pick(long long lowest, long long count) {
    return static_cast<int>(lowest + static_cast<long long>(below(static_cast<std::uint32_t>(count))));
}

}  // namespace

float Random::value() {
    // The shift keeps the top 24 of 32 bits, so the largest draw, 16777215, divides to exactly 1.
    return static_cast<float>(generator()() >> 8) / static_cast<float>(kUnitSteps);
}

int Random::range(int min, int max) {
    if (min == max) return min;
    // At most 2^32 - 1 integers either way, so the count fits the draw.
    if (min < max) return pick(min, static_cast<long long>(max) - min);
    return pick(static_cast<long long>(max) + 1, static_cast<long long>(min) - max);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

void Random::seed(std::uint32_t seed) {
    generator().seed(seed);
}

}  // namespace engine
