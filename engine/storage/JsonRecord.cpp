#include "engine/storage/JsonRecord.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace engine {

std::string prettyRecord(const nlohmann::ordered_json& flatRecord) {
    if (!flatRecord.is_object()) {
        Log::error("prettyRecord: expected an object, got {}; writing {{}}", flatRecord.type_name());
        return "{}";
    }
    for (const auto& [name, value] : flatRecord.items()) {
        if (value.is_structured())
            Log::error("prettyRecord: field \"{}\" is {}; a flat record holds only numbers, booleans and texts",
                       name, value.type_name());
    }
    // Invalid UTF-8 in a text is replaced rather than throwing mid-save.
    return flatRecord.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json jsonFloat(float value) {
    if (!std::isfinite(value)) return value;  // dump() writes null for these, as JSON has no spelling for them
    // {fmt} prints the shortest text that reads back as this float; the double nearest that text prints the same.
    const std::string shortest = fmt::format("{}", value);
    return std::strtod(shortest.c_str(), nullptr);
}

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string_view what) {
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::exception& error) {
        Log::error("{}: not valid JSON ({})", what, error.what());
        return std::nullopt;
    }
}

}  // namespace engine
