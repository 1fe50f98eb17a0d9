#include "game/shop/data/DataReader.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace Pelkin::Shop {
namespace {

constexpr std::string_view kExtension = ".json";
constexpr std::string_view kListOpen = "[{";
constexpr std::string_view kListClose = "}]}";
constexpr std::string_view kSeparator = "},{";

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The writer's form of an empty list, {"name":[]}, is not damage.
bool isEmptyList(const std::string& text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object() || parsed.size() != 1) return false;
    const auto& value = parsed.begin().value();
    return value.is_array() && value.empty();
}

// Copies beyond this many mean something keeps breaking the file; the next
// one is left where it is rather than piling up.
constexpr int kMaxDamagedCopies = 100;

DataReader::FileReader& fileReader() {
    static DataReader::FileReader reader = nullptr;
    return reader;
}

std::optional<std::string> readWhole(const std::string& path) {
    if (DataReader::FileReader reader = fileReader()) return reader(path);
    return engine::ReadTextFile(path);
}

// Whether nothing at all is at `path`: a read that failed for any other reason
// must not pass for a first start.
bool nothingAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

// Moves `path` to `copy` only when `copy` is free: a hard link cannot replace
// an existing name. Where links are not supported, a rename after a check
// does (only the game writes its data folder).
bool moveToFreeName(const std::string& path, const std::string& copy, bool& taken) {
    std::error_code error;
    taken = false;
    std::filesystem::create_hard_link(path, copy, error);
    if (!error) {
        std::filesystem::remove(path, error);  // a failure leaves both: the copy is safe either way
        return true;
    }
    if (error == std::errc::file_exists) {
        taken = true;
        return false;
    }
    if (!nothingAt(copy)) {
        taken = true;
        return false;
    }
    std::filesystem::rename(path, copy, error);
    return !error;
}

template <typename Number>
bool readInt(const nlohmann::json& object, const char* name, Number& out) {
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto value = it->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<Number>(value);
    return true;
}

}  // namespace

std::string DataReader::PathFor(const std::string& fileName) {
    std::string path = engine::DataFolder() + fileName;
    if (!endsWith(path, kExtension)) path += kExtension;
    return path;
}

std::string DataReader::ReadFile(const std::string& fileName) { return ReadFileText(fileName).text; }

SaveFileText DataReader::ReadFileText(const std::string& fileName) {
    if (engine::DataFolder().empty()) return {};  // no data folder: nothing was ever saved
    const std::string path = PathFor(fileName);
    if (std::optional<std::string> text = readWhole(path)) return {SaveFileState::Read, std::move(*text)};
    if (nothingAt(path)) return {};
    engine::Log::error(
        "Shop save file {} is there but cannot be read; it is left untouched and no shop progress "
        "is saved this run",
        path);
    return {SaveFileState::Unreadable, {}};
}

void DataReader::UseFileReaderForTests(FileReader reader) { fileReader() = reader; }

bool DataReader::WriteFile(const std::string& content, const std::string& fileName) {
    // Without a data folder the path would be relative to wherever the game runs.
    if (engine::DataFolder().empty()) return false;
    return engine::WriteTextFileAtomic(PathFor(fileName), content);
}

std::string DataReader::Join(const std::vector<std::string>& elements, const std::string& listName) {
    // Appended piece by piece: "literal" + std::string trips a false -Wrestrict in GCC 12's optimiser.
    std::string text(1, '{');
    text += nlohmann::json(listName).dump();
    text += ":[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ",";
        text += elements[i];
    }
    return text + "]}";
}

std::vector<std::string> DataReader::SplitElements(const std::string& text, bool& damaged) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    const std::size_t open = text.find(kListOpen);
    if (open == std::string::npos) {
        damaged = !isEmptyList(text);
        return pieces;
    }
    const std::size_t start = open + kListOpen.size();
    if (!endsWith(text, kListClose) || text.size() < start + kListClose.size()) {
        damaged = true;  // truncated: the closing "}]}" is missing
        if (text.size() < start + kListClose.size()) return pieces;
    }
    const std::string body = text.substr(start, text.size() - kListClose.size() - start);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = body.find(kSeparator, from);
        if (at == std::string::npos) {
            pieces.push_back(body.substr(from));
            break;
        }
        pieces.push_back(body.substr(from, at - from));
        from = at + kSeparator.size();
    }
    return pieces;
}

SaveFileState DataReader::MoveDamagedAside(const std::string& fileName, const char* why) {
    const std::string path = PathFor(fileName);
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        std::string copy = path + ".damaged";
        if (n > 1) {  // appended piece by piece: GCC 12 misreads "-" + to_string() as an overlapping copy
            copy += '-';
            copy += std::to_string(n);
        }
        bool taken = false;
        if (moveToFreeName(path, copy, taken)) {
            engine::Log::error("Shop save file {} {}: what could not be read starts afresh; the file is moved to {}",
                               path, why, copy);
            return SaveFileState::Damaged;
        }
        if (!taken) break;
    }
    engine::Log::error(
        "Shop save file {} {} and cannot be moved aside; it is left untouched and no shop progress "
        "is saved this run",
        path, why);
    return SaveFileState::Unreadable;
}

nlohmann::ordered_json ToRecord(const ItemProgress& progress) {
    nlohmann::ordered_json record;
    record["configId"] = progress.configId;
    record["currentValue"] = progress.currentValue;
    record["isUsed"] = progress.isUsed;
    return record;
}

nlohmann::ordered_json ToRecord(const PreSelectedItemData& data) {
    nlohmann::ordered_json record;
    record["pageId"] = data.pageId;
    record["itemId"] = data.itemId;
    return record;
}

bool FromRecord(const nlohmann::json& object, ItemProgress& progress) {
    if (!readInt(object, "configId", progress.configId)) return false;
    if (auto it = object.find("currentValue"); it != object.end()) {
        if (!it->is_number()) return false;
        progress.currentValue = it->get<double>();
    }
    if (auto it = object.find("isUsed"); it != object.end()) {
        if (!it->is_boolean()) return false;
        progress.isUsed = it->get<bool>();
    }
    return true;
}

bool FromRecord(const nlohmann::json& object, PreSelectedItemData& data) {
    return readInt(object, "pageId", data.pageId) && readInt(object, "itemId", data.itemId);
}

}  // namespace Pelkin::Shop
