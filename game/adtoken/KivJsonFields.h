#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>

namespace Pelkin::KIV::Internal {

/// An optional value as JSON: the value, or null when absent.
template <typename T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

/// A member of a stored record, absent when missing or null; throws on a member of another type, which the
/// readers of stored records report as damage. Whole numbers go through optionalIntMember.
template <typename T>
std::optional<T> optionalMember(const nlohmann::ordered_json& json, const char* name) {
    static_assert(!std::is_integral_v<T> || std::is_same_v<T, bool>,
                  "a stored whole number may be out of range: read it with optionalIntMember");
    auto found = json.find(name);
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->get<T>();
}

/// A whole-number member of a stored record, absent when missing or null. A real number is cut to its whole
/// part; a number outside the range of int is left out with a warning naming `name` (converting it would be
/// undefined). Throws on a member that is not a number, as optionalMember does.
std::optional<int> optionalIntMember(const nlohmann::ordered_json& json, const char* name);

}  // namespace Pelkin::KIV::Internal
