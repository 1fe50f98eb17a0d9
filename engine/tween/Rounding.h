#pragma once

namespace engine {

/// `value` to the nearest whole number, an exact half going to the even
/// neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2). Values beyond the int range
/// saturate; NaN gives 0 with an error line.
int roundHalfToEven(double value);

}  // namespace engine
