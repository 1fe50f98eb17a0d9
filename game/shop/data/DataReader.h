#pragma once

#include "engine/storage/JsonRecord.h"
#include "game/shop/data/Item.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Pelkin::Shop {

/// What FromJson could read, and whether anything could not be read.
template <typename T>
struct JsonListResult {
    std::vector<T> records;
    bool damaged = false;
};

/// Reads and writes the shop's save files: JSON lists of flat records in the
/// persistent data folder.
class DataReader {
public:
    /// Data folder + `fileName`, with ".json" appended unless already there.
    static std::string PathFor(const std::string& fileName);
    /// The whole file, or empty text when it does not exist.
    static std::string ReadFile(const std::string& fileName);
    /// Replaces the file with `content` (atomically: the old file stays whole
    /// when the write fails). False, with an error line, on failure.
    static bool WriteFile(const std::string& content, const std::string& fileName);

    /// {"<listName>":[<record>,<record>]} with each record in the pretty
    /// one-field-per-line form and nothing between the records but a comma.
    template <typename T>
    static std::string ToJson(const std::vector<T>& list, const std::string& listName);
    /// Reads the shape ToJson writes: the records between the first "[{" and
    /// the closing "}]}", split at "},{". Pieces that do not parse are left
    /// out and mark the result damaged; so does any other shape.
    template <typename T>
    static JsonListResult<T> FromJson(const std::string& text);
    /// FromJson of the file. A damaged file is named in an error line and kept
    /// beside as "<path>.damaged", so the next save never destroys the only copy.
    template <typename T>
    static std::vector<T> ReadJsonListFromFile(const std::string& fileName);
    /// WriteFile(ToJson(list, listName), fileName).
    template <typename T>
    static bool WriteJsonListToFile(const std::vector<T>& list, const std::string& listName,
                                    const std::string& fileName) {
        return WriteFile(ToJson(list, listName), fileName);
    }

private:
    static std::string Join(const std::vector<std::string>& elements, const std::string& listName);
    static std::vector<std::string> SplitElements(const std::string& text, bool& damaged);
    static void KeepDamagedCopy(const std::string& fileName, const std::string& text);
};

/// Record mapping of the two saved types: fields in declaration order.
nlohmann::ordered_json ToRecord(const ItemProgress& progress);
nlohmann::ordered_json ToRecord(const PreSelectedItemData& data);
/// Fills the fields present in `object`; false when one has the wrong type.
bool FromRecord(const nlohmann::json& object, ItemProgress& progress);
bool FromRecord(const nlohmann::json& object, PreSelectedItemData& data);

template <typename T>
std::string DataReader::ToJson(const std::vector<T>& list, const std::string& listName) {
    std::vector<std::string> elements;
    elements.reserve(list.size());
    for (const T& record : list) elements.push_back(engine::prettyRecord(ToRecord(record)));
    return Join(elements, listName);
}

template <typename T>
JsonListResult<T> DataReader::FromJson(const std::string& text) {
    JsonListResult<T> result;
    for (const std::string& piece : SplitElements(text, result.damaged)) {
        const nlohmann::json object = nlohmann::json::parse("{" + piece + "}", nullptr, false);
        T record{};
        if (object.is_object() && FromRecord(object, record)) result.records.push_back(record);
        else result.damaged = true;
    }
    return result;
}

template <typename T>
std::vector<T> DataReader::ReadJsonListFromFile(const std::string& fileName) {
    const std::string text = ReadFile(fileName);
    JsonListResult<T> result = FromJson<T>(text);
    if (result.damaged) KeepDamagedCopy(fileName, text);
    return std::move(result.records);
}

}  // namespace Pelkin::Shop
