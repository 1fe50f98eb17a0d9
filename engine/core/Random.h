#pragma once

#include <cstdint>

namespace engine {

/// The one global pseudo-random generator. Tests and the headless runner seed
/// it so runs can be replayed; the game itself never does.
class Random {
public:
    /// A uniform float in [0, 1]; both ends can come up.
    static float value();
    /// A uniform integer in [min, max); returns min when max equals min, and a
    /// value in (max, min] when the bounds are reversed.
    static int range(int min, int max);
    /// A uniform float in [min, max], both ends included (in either order).
    static float range(float min, float max);
    /// Restarts the sequence from `seed`.
    static void seed(std::uint32_t seed);
};

}  // namespace engine
