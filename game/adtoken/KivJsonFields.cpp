/*
 * Reads a stored whole number in two steps: the range is checked in the JSON number's own type,
 * and only then is the value converted to int. The caller cannot tell a missing member from an
 * out-of-range one, as both give nullopt.
 */
#include "game/adtoken/KivJsonFields.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Pelkin::KIV::Internal {

std::optional<int> optionalIntMember(const nlohmann::ordered_json& json, const char* name) {
    auto found = json.find(name);
    if (found == json.end() || found->is_null()) return std::nullopt;
    const nlohmann::ordered_json& value = *found;
    constexpr int low = std::numeric_limits<int>::min();
    constexpr int high = std::numeric_limits<int>::max();
    bool inRange = false;
    // Tested first because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as int64 would become -1 and pass the range check.
    if (value.is_number_unsigned())
        inRange = value.get<std::uint64_t>() <= std::uint64_t(high);
    else if (value.is_number_integer())
        inRange = value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
    else if (value.is_number_float())
        // Compared before the cut: a real beyond int has no int to become. Both bounds are exact doubles.
        inRange = std::trunc(value.get<double>()) >= double(low) && std::trunc(value.get<double>()) <= double(high);
    else
        throw std::invalid_argument(std::string("stored ") + name + " is " + value.type_name() + ", not a number");
    if (!inRange) {
        engine::Log::warning("Kiv stored record: {} {} is outside the whole-number range; left out", name,
                             value.dump());
        return std::nullopt;
    }
    // The cut goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    return value.is_number_float() ? static_cast<int>(std::trunc(value.get<double>())) : value.get<int>();
}

}  // namespace Pelkin::KIV::Internal
