#include "engine/tween/Rounding.h"

#include "engine/core/Log.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace engine {

int roundHalfToEven(double value) {
    if (std::isnan(value)) {
        Log::error("roundHalfToEven got NaN; using 0");
        return 0;
    }
    // std::nearbyint follows the current rounding mode; pin it so a mode left
    // changed by other code cannot turn this into a floor or a ceiling.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    if (rounded <= lo) return std::numeric_limits<int>::min();
    if (rounded >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace engine
