#pragma once

#include "engine/storage/JsonRecord.h"
#include "game/shop/data/Item.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Pelkin::Shop {

/// What FromJson could read, and whether anything could not be read.
template <typename T>
struct JsonListResult {
    std::vector<T> records;
    bool damaged = false;
};

/// How a save file was found.
enum class SaveFileState {
    Absent,      ///< no file: nothing was saved yet
    Read,        ///< read whole
    Damaged,     ///< empty or not the saved shape: moved aside under a name of its own; what parsed is kept
    Unreadable,  ///< there but not readable (permissions, I/O error, a folder in its place), or damaged and
                 ///< not movable: left untouched, so nothing may be written over it this run
};

/// A save file's text as found on disk.
struct SaveFileText {
    SaveFileState state = SaveFileState::Absent;  ///< Absent, Read or Unreadable
    std::string text;
};

/// A save file's records and how the file was found.
template <typename T>
struct SaveFileRead {
    std::vector<T> records;
    SaveFileState state = SaveFileState::Absent;
};

/// Reads and writes the shop's save files: JSON lists of flat records in the
/// persistent data folder.
class DataReader {
public:
    /// Reads a whole file; nothing when it is absent or cannot be read.
    using FileReader = std::optional<std::string> (*)(const std::string& path);

    /// Data folder + `fileName`, with ".json" appended unless already there.
    static std::string PathFor(const std::string& fileName);
    /// The whole file, or empty text when it does not exist or cannot be read.
    static std::string ReadFile(const std::string& fileName);
    /// The file's text, telling a file that is absent from one that is there
    /// but cannot be read.
    static SaveFileText ReadFileText(const std::string& fileName);
    /// Replaces the file with `content` (atomically: the old file stays whole
    /// when the write fails). False, with an error line, on failure.
    static bool WriteFile(const std::string& content, const std::string& fileName);

    /// {"<listName>":[<record>,<record>]} with each record in the pretty
    /// one-field-per-line form and nothing between the records but a comma.
    template <typename T>
    static std::string ToJson(const std::vector<T>& list, const std::string& listName);
    /// Reads the shape ToJson writes: the records between the first "[{" and
    /// the closing "}]}", split at "},{". Pieces that do not parse are left
    /// out and mark the result damaged; so does any other shape. Empty text is
    /// an empty list.
    template <typename T>
    static JsonListResult<T> FromJson(const std::string& text);
    /// Reads a save file. Each state but Absent and Read has an error line
    /// naming the file: an unreadable file is left as it is; a damaged one
    /// (also an empty one, which the writer never makes) is moved aside to
    /// "<path>.damaged", or "<path>.damaged-2" and on when that is taken, so an
    /// earlier copy is never replaced.
    template <typename T>
    static SaveFileRead<T> LoadJsonListFromFile(const std::string& fileName);
    /// The records of LoadJsonListFromFile.
    template <typename T>
    static std::vector<T> ReadJsonListFromFile(const std::string& fileName) {
        return LoadJsonListFromFile<T>(fileName).records;
    }
    /// WriteFile(ToJson(list, listName), fileName).
    template <typename T>
    static bool WriteJsonListToFile(const std::vector<T>& list, const std::string& listName,
                                    const std::string& fileName) {
        return WriteFile(ToJson(list, listName), fileName);
    }

    /// Replaces the file reader (null: the engine's); tests make reads fail with it.
    static void UseFileReaderForTests(FileReader reader);

private:
    static std::string Join(const std::vector<std::string>& elements, const std::string& listName);
    static std::vector<std::string> SplitElements(const std::string& text, bool& damaged);
    /// Moves a damaged file aside; Damaged, or Unreadable when it cannot be moved.
    static SaveFileState MoveDamagedAside(const std::string& fileName, const char* why);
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
        if (object.is_object() && FromRecord(object, record))
            result.records.push_back(record);
        else
            result.damaged = true;
    }
    return result;
}

template <typename T>
SaveFileRead<T> DataReader::LoadJsonListFromFile(const std::string& fileName) {
    SaveFileText file = ReadFileText(fileName);
    SaveFileRead<T> result;
    result.state = file.state;
    if (file.state != SaveFileState::Read) return result;
    if (file.text.empty()) {
        result.state = MoveDamagedAside(fileName, "is empty");
        return result;
    }
    JsonListResult<T> parsed = FromJson<T>(file.text);
    result.records = std::move(parsed.records);
    if (parsed.damaged) result.state = MoveDamagedAside(fileName, "is not a whole save");
    return result;
}

}  // namespace Pelkin::Shop
