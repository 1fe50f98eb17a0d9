#pragma once

#include <string>

namespace Pelkin::Utils {

/// A number in at most three digits and a unit ("300", "1.50k", "12.3k", "2.50m"); below 1 gives "0".
std::string ToShortString(double value);

}  // namespace Pelkin::Utils
