/*
 * Shortens a number to its three leading digits plus a unit, working on the printed digits rather
 * than by division.
 */
#include "game/shop/ui/ShortString.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

namespace Pelkin::Utils {

namespace {

constexpr std::array<const char*, 41> StringUnits{"",  "k", "m", "b", "t", "q", "Q", "u", "U", "s", "S", "p", "P", "o",
                                                  "O", "n", "N", "d", "D", "g", "G", "h", "H", "l", "L", "i", "I", "j",
                                                  "J", "n", "N", "c", "C", "x", "X", "w", "W", "y", "Y", "z", "Z"};

}  // namespace

std::string ToShortString(double value) {
    // The negated test also sends NaN to "0".
    if (!(value >= 1.0)) return "0";
    if (std::isinf(value)) return "Inf";
    // Whole number, no separators, half away from zero as the "#" format rounds.
    const std::string text = fmt::format("{:.0f}", std::round(value));
    const std::size_t length = text.size();
    if (length < 4) return text;
    std::string out = text.substr(0, 3);
    // Digits are cut, not rounded: 1999 has four digits and 4 % 3 is 1, so "199" becomes "1.99"
    // and index 1 adds "k".
    if (length % 3 != 0) out.insert(out.begin() + static_cast<std::ptrdiff_t>(length % 3), '.');
    const std::size_t index = (length - 1) / 3;
    if (index < StringUnits.size()) {
        out += StringUnits[index];
    } else {
        // Past the table come letter pairs: 124 digits give index 41, so i is 0 and the unit "aa".
        const std::size_t i = index - StringUnits.size();
        out += static_cast<char>('a' + (i / 26) % 26);
        out += static_cast<char>('a' + i % 26);
    }
    return out;
}

}  // namespace Pelkin::Utils
