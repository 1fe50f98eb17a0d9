/*
 * Draws floats and integers from one shared Mersenne Twister, seeded from the random device at
 * first use.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// 24 random bits map exactly onto float steps, so 0 and 1 are both reachable.
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1u;

}  // namespace

float Random::value() {
    // The shift keeps the top 24 of 32 bits, so the largest draw, 16777215, divides to exactly 1.
    return static_cast<float>(generator()() >> 8) / static_cast<float>(kUnitSteps);
}

int Random::range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
        return static_cast<int>(pick(generator()));
    }
    // Reversed bounds leave out max: range(5, 2) picks from 3 to 5.
    std::uniform_int_distribution<long long> pick(static_cast<long long>(max) + 1, min);
    return static_cast<int>(pick(generator()));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

void Random::seed(std::uint32_t seed) {
    generator().seed(seed);
}

}  // namespace engine
