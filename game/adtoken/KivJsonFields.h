#pragma once

#include <nlohmann/json.hpp>

#include <optional>

namespace Pelkin::KIV::Internal {

/// An optional value as JSON: the value, or null when absent.
template <typename T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

/// A member of a stored record, absent when missing or null; throws on a member of another type, which the
/// readers of stored records report as damage.
template <typename T>
std::optional<T> optionalMember(const nlohmann::ordered_json& json, const char* name) {
    auto found = json.find(name);
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->get<T>();
}

}  // namespace Pelkin::KIV::Internal
