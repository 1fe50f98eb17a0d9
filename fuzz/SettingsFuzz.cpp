// The settings store as the game finds it on disk (settings.db in the data folder), opened as at start-up and read
// through the typed reads, including the SDK's counters that parse stored text.
//
// The input is either a whole settings.db (it starts with SQLite's header, "SQLite format 3") or, more useful to
// mutate, the stored values one per line, "TYPE<tab>KEY<tab>VALUE", that the harness writes into a fresh
// database of the store's own schema:
//   i  a whole number, any 64-bit value (the store keeps only 32 bits)
//   f  a real number as strtod reads it ("0.5", "nan", "inf", "1e400")
//   t  text: the rest of the line, byte for byte
//   n  NULL (how SQLite stores a NaN)
//   b  a blob: the rest of the line
// Lines of another shape are skipped.

#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
constexpr std::string_view kPrefix = "wendrix-fuzz-settings-";

struct Row {
    char type;
    std::string_view key;
    std::string_view value;
};

// One data folder per process, on a memory file system where there is one: every input writes a database.
struct Folder {
    fs::path root;
    std::string data;  // engine::DataFolder(), ending with '/'

    Folder() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        removeLeftovers(base);
        root = base / (std::string(kPrefix) + std::to_string(::getpid()));
        fs::create_directories(root);
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        engine::resetDataFolderForTests();
        data = engine::DataFolder();
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // A harness that crashed, or a fork-mode child that was stopped, had no chance to remove its folder.
    static void removeLeftovers(const fs::path& base) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(base, ignored)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(kPrefix)) continue;
            const std::string pid = name.substr(kPrefix.size());
            if (fs::is_directory("/proc/self") && !fs::exists("/proc/" + pid, ignored))
                fs::remove_all(entry.path(), ignored);
        }
    }
    // Removes the store and whatever start-up moved aside, keeping the folder DataFolder() made.
    void clear() const {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(data, ignored)) fs::remove_all(entry.path(), ignored);
    }
};

std::vector<Row> rows(std::string_view input) {
    std::vector<Row> found;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (line.size() < 2 || line[1] != '\t') continue;
        const char type = line[0];
        line.remove_prefix(2);
        const std::size_t tab = line.find('\t');
        const std::string_view key = line.substr(0, tab);
        const std::string_view value = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        found.push_back({type, key, value});
    }
    return found;
}

// Binds one row's value the way its type letter says; false for a row to skip.
bool bindValue(sqlite3_stmt* insert, const Row& row) {
    switch (row.type) {
        case 'i': {
            sqlite3_int64 number = 0;
            const auto [end, error] = std::from_chars(row.value.data(), row.value.data() + row.value.size(), number);
            if (error != std::errc()) return false;
            return sqlite3_bind_int64(insert, 2, number) == SQLITE_OK;
        }
        case 'f':
            return sqlite3_bind_double(insert, 2, std::strtod(std::string(row.value).c_str(), nullptr)) == SQLITE_OK;
        case 't':
            return sqlite3_bind_text(insert, 2, row.value.data(), static_cast<int>(row.value.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        case 'n':
            return sqlite3_bind_null(insert, 2) == SQLITE_OK;
        case 'b':
            return sqlite3_bind_blob(insert, 2, row.value.data(), static_cast<int>(row.value.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        default:
            return false;
    }
}

// A database with the store's schema holding `stored`.
void writeDatabase(const std::string& path, const std::vector<Row>& stored) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA synchronous=OFF;"
                     "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                     "BEGIN",
                     nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1, &insert, nullptr);
        for (const Row& row : stored) {
            sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
            if (bindValue(insert, row)) sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

void writeFile(const std::string& path, std::string_view bytes) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static const Folder folder;
    if (folder.data.empty()) return 0;
    folder.clear();

    const std::string input = fuzz::text(data, size);
    const std::string path = folder.data + "settings.db";
    std::vector<Row> stored;
    if (input.starts_with(kSqliteHeader)) {
        writeFile(path, input);
    } else {
        stored = rows(input);
        writeDatabase(path, stored);
    }

    engine::Settings::reopen();  // as at start-up: a store that cannot be read is moved aside
    for (const Row& row : stored) {
        const std::string key(row.key);
        (void)engine::Settings::getInt(key, -1);
        (void)engine::Settings::getFloat(key, -1.f);
        (void)engine::Settings::getString(key, "default");
    }
    (void)engine::Settings::all();

    IAnalyticStorage& analytics = AnalyticsStorageHelper::Instance();
    (void)analytics.GetCurrentLevel();
    (void)analytics.GetGameCount();
    (void)analytics.GetAppLaunchCount();
    (void)analytics.GetFirstLaunchDate();
    // The SDK's start-up reads and counts on what it found.
    analytics.RecordAppLaunch(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'000)));
    analytics.IncrementGameCount();

    engine::Settings::close();
    return 0;
}
