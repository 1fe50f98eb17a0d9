#pragma once

#include "engine/core/Log.h"
#include "game/sdkfacade/EventProperties.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

// A tuning record becomes remotely configurable with a field table, for example:
//
//   template <> struct RemoteRecord<ShopConfig> {
//       static constexpr std::string_view Name = "ShopConfig";
//       static constexpr auto Fields = std::make_tuple(
//           remoteField("IsEnabled", &ShopConfig::IsEnabled),
//           remoteField("UnlockTrailEveryXLevel", &ShopConfig::UnlockTrailEveryXLevel, FieldRule::Divisor));
//   };
//
// Fields may be bool, int, float, double or std::string.

/// What a field's value must satisfy besides its type.
enum class FieldRule {
    AsIs,         ///< used as it comes (real numbers must still be finite)
    Divisor,      ///< divides something: must be above zero
    NotNegative,  ///< a duration or amount: zero or above
};

/// One named field of a record.
template <typename Record, typename Value>
struct RemoteField {
    std::string_view name;
    Value Record::*member;
    FieldRule rule;
};

/// A field table entry for `member` under the JSON name `name`.
template <typename Record, typename Value>
constexpr RemoteField<Record, Value> remoteField(std::string_view name, Value Record::*member,
                                                 FieldRule rule = FieldRule::AsIs) {
    return {name, member, rule};
}

/// Field table of a record type; specialise it next to the record.
template <typename Record>
struct RemoteRecord;

namespace remote_record_detail {

std::string describe(const nlohmann::ordered_json& value);
/// Warns about a record or one of its fields; `source` (may be empty) names where the record came from.
void warn(std::string_view record, std::string_view field, std::string_view problem, const std::string& fallback,
          std::string_view source);

template <typename Value>
std::string describeDefault(const Value& value) {
    return nlohmann::ordered_json(value).dump();
}

// Reads one field into `target`, or leaves the default there with a warning.
template <typename Value>
void readField(std::string_view record, std::string_view field, FieldRule rule, const nlohmann::ordered_json& json,
               Value& target, std::string_view source) {
    const auto reject = [&](std::string_view problem) { warn(record, field, problem, describeDefault(target), source); };
    if constexpr (std::is_same_v<Value, bool>) {
        if (!json.is_boolean()) return reject("is " + describe(json) + ", not true or false");
        target = json.get<bool>();
    } else if constexpr (std::is_same_v<Value, int>) {
        if (!json.is_number_integer()) return reject("is " + describe(json) + ", not a whole number");
        if (json.is_number_unsigned() ? json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                      : (json.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                         json.get<std::int64_t>() > std::numeric_limits<int>::max()))
            return reject("is " + json.dump() + ", outside the whole-number range");
        const int value = json.get<int>();
        if (rule == FieldRule::Divisor && value <= 0) return reject("is " + json.dump() + ", but must be above 0");
        if (rule == FieldRule::NotNegative && value < 0)
            return reject("is " + json.dump() + ", but must not be negative");
        target = value;
    } else if constexpr (std::is_floating_point_v<Value>) {
        if (!json.is_number()) return reject("is " + describe(json) + ", not a number");
        const double wide = json.get<double>();
        if (!std::isfinite(wide) || std::abs(wide) > double(std::numeric_limits<Value>::max()))
            return reject("is " + json.dump() + ", not a finite number");
        if (rule == FieldRule::Divisor && !(wide > 0)) return reject("is " + json.dump() + ", but must be above 0");
        if (rule == FieldRule::NotNegative && wide < 0)
            return reject("is " + json.dump() + ", but must not be negative");
        target = static_cast<Value>(wide);
    } else if constexpr (std::is_same_v<Value, std::string>) {
        if (!json.is_string()) return reject("is " + describe(json) + ", not a text");
        target = json.get<std::string>();
    } else {
        static_assert(sizeof(Value) == 0, "remote fields may be bool, int, float, double or std::string");
    }
}

}  // namespace remote_record_detail

/// A record from its remote JSON object: every field the object holds with the right type and a sound value
/// replaces the constructor default; every other field keeps it, with a warning naming the field. Fields the
/// object lacks keep their default silently; members the record does not know are ignored. Null or a
/// non-object gives the defaults (a non-object with a warning). Warnings name `source` when given (the file
/// the record was read from), so whoever edits it knows where to look.
template <typename Record>
Record readRemoteRecord(const nlohmann::ordered_json& object, std::string_view source = {}) {
    Record record{};
    if (object.is_null()) return record;
    if (!object.is_object()) {
        remote_record_detail::warn(RemoteRecord<Record>::Name, "",
                                   "is " + remote_record_detail::describe(object) + ", not an object", "record", source);
        return record;
    }
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const auto found = object.find(std::string(field.name));
                    if (found != object.end())
                        remote_record_detail::readField(RemoteRecord<Record>::Name, field.name, field.rule, *found,
                                                        record.*(field.member), source);
                }(),
                ...);
        },
        RemoteRecord<Record>::Fields);
    return record;
}

/// The record's fields as a JSON object, in table order (the debug menu shows the values in force).
template <typename Record>
nlohmann::ordered_json remoteRecordToJson(const Record& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::apply([&](const auto&... field) { ((object[std::string(field.name)] = record.*(field.member)), ...); },
               RemoteRecord<Record>::Fields);
    return object;
}
