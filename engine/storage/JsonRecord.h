#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The engine JSON writer's indented form of one flat record: "{\n    \"a\": 1,\n    \"b\": true\n}", one field
/// per line in insertion order, four-space indent; "{}" for an empty record. A value that is not an object,
/// or a field that is itself an object or array, gets an error line (list readers split on "},{" and cannot
/// read it back); a non-object gives "{}".
std::string prettyRecord(const nlohmann::ordered_json& flatRecord);

/// A float as a JSON number that prints in its shortest round-trip form (0.1f prints "0.1", not
/// "0.10000000149011612") and reads back as the same float.
nlohmann::ordered_json jsonFloat(float value);

/// Parses `text` without throwing; nullopt with an error line naming `what` when it is not valid JSON.
std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string_view what);

}  // namespace engine
