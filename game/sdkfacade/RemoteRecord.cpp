/*
 * Words the warnings given when a remote value is refused: describe turns the JSON value into a
 * phrase, its callers add what was expected instead, and warn joins that to the record, the field
 * and the source in one log line.
 */
#include "game/sdkfacade/RemoteRecord.h"

namespace remote_record_detail {

std::string describe(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::null:
            return "null";
        case nlohmann::ordered_json::value_t::boolean:
            return "a boolean " + value.dump();
        case nlohmann::ordered_json::value_t::string:
            return "a text " + value.dump();
        case nlohmann::ordered_json::value_t::array:
            return "a list";
        case nlohmann::ordered_json::value_t::object:
            return "an object";
        case nlohmann::ordered_json::value_t::number_float:
            return "the real number " + value.dump();
        // Integers end up here, signed or not, so 3 reads as "the number 3".
        default:
            return "the number " + value.dump();
    }
}

void warn(std::string_view record, std::string_view field, std::string_view problem, const std::string& fallback,
          std::string_view source) {
    const std::string from = source.empty() ? std::string() : " (" + std::string(source) + ")";
    // An empty field name means the whole record was refused, so `fallback` is not printed.
    if (field.empty())
        engine::Log::warning("Remote configuration{0}: {1} {2}; the defaults are used", from, record, problem);
    else
        engine::Log::warning("Remote configuration{0}: {1}.{2} {3}; the default {4} is used", from, record, field,
                             problem, fallback);
}

}  // namespace remote_record_detail
