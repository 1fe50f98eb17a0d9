#include "engine/storage/SqliteSettingsStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// WAL natively. A page's files live in its memory and reach IndexedDB as whole files (web/pre.js), with no
// shared memory for WAL's index and no second process to share the store with: a rollback journal, truncated
// rather than deleted after each commit so the journal's file is not made and removed at every write.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalPragma = "PRAGMA journal_mode=TRUNCATE";
constexpr const char* kJournalMode = "truncate";
#else
constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
#endif

// While opening, another process's lock is waited for only briefly: the caller retries a few times and then
// runs on in memory, so start-up never stalls. Once open, a write waits longer before it gives up.
constexpr int kOpenBusyWaitMs = 40;
constexpr int kWriteBusyWaitMs = 2000;

// Only proof that the file is not a usable settings database counts as damage; every other failure (a lock,
// a full disk, missing rights, an I/O error, no memory) says nothing about the file, which must be left alone.
SqliteSettingsStore::Failure classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return SqliteSettingsStore::Failure::Damaged;
        default:
            return SqliteSettingsStore::Failure::Unavailable;
    }
}

// SQLite cannot tell a folder in the store's place from a file it may not open; only the first is damage.
bool existsAsNonFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string describe(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(message) + " (code " + std::to_string(code) + ")";
}

// Runs `sql` and returns the first column of its first row as text ("" when there is none).
int queryText(sqlite3* db, const char* sql, std::string& firstValue) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    firstValue.clear();
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text) firstValue = reinterpret_cast<const char*>(text);
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int readAll(sqlite3* db, const std::string& path, SettingValues& values) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(statement, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(statement, 1);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    Log::error("Settings: {} holds {} under \"{}\", outside 32 bits; ignoring it", path, number, key);
                    continue;
                }
                values.insert_or_assign(std::move(key), static_cast<int>(number));
                break;
            }
            case SQLITE_FLOAT:
                values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(statement, 1)));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                values.insert_or_assign(std::move(key), std::string(text, sqlite3_column_bytes(statement, 1)));
                break;
            }
            case SQLITE_NULL:
                values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
                break;
            default:
                Log::error("Settings: {} holds a blob under \"{}\"; ignoring it", path, key);
                break;
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

SqliteSettingsStore::OpenResult SqliteSettingsStore::open(const std::string& path, Sync sync) {
    OpenResult result;
    sqlite3* raw = nullptr;
    // The facade serialises every call, so SQLite's own per-connection mutex would only cost time.
    int code =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(raw, path));
    auto failAs = [&](int failedCode, Failure failure) {
        result.failure = failure;
        result.error = describe(raw, failedCode);
        return std::move(result);
    };
    auto failOn = [&](int failedCode) {
        const bool notAFile = (failedCode & 0xff) == SQLITE_CANTOPEN && existsAsNonFile(path);
        return failAs(failedCode, notAFile ? Failure::Damaged : classify(failedCode));
    };
    if (code != SQLITE_OK) return failOn(code);
    sqlite3_extended_result_codes(raw, 1);
    // Another process (a second instance, a backup tool) may hold the lock for a moment.
    sqlite3_busy_timeout(raw, kOpenBusyWaitMs);

    std::string journalMode;
    if ((code = queryText(raw, kJournalPragma, journalMode)) != SQLITE_OK) return failOn(code);
    if (journalMode != kJournalMode)
        Log::warning(
            "Settings: {} cannot use its journal mode {} here (journal mode {}); writes stay durable but "
            "slower",
            path, kJournalMode, journalMode);
    // NORMAL writes each commit to the log without syncing it: the kernel holds it once put() returns, so a crash
    // or kill of the app loses nothing, and a write costs a few microseconds instead of a device flush. What a
    // power cut could take is closed by sync() when the app goes to the background or quits.
    std::string ignored;
    const char* syncPragma = sync == Sync::EveryWrite ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((code = queryText(raw, syncPragma, ignored)) != SQLITE_OK) return failOn(code);
    if ((code =
             queryText(raw, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                       ignored)) != SQLITE_OK)
        return failOn(code);

    std::string check;
    if ((code = queryText(raw, "PRAGMA quick_check", check)) != SQLITE_OK) return failOn(code);
    if (check != "ok") {
        result.failure = Failure::Damaged;
        result.error = "integrity check: " + check;
        return result;
    }
    if ((code = readAll(raw, path, store->loaded)) != SQLITE_OK) {
        // Our statements are fixed, so a plain error or a type clash here means someone else's `settings` table.
        const int primary = code & 0xff;
        return primary == SQLITE_ERROR || primary == SQLITE_MISMATCH ? failAs(code, Failure::Damaged) : failOn(code);
    }

    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {
        {"INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &store->putStatement},
        {"DELETE FROM settings WHERE key = ?1", &store->eraseStatement},
        {"DELETE FROM settings", &store->eraseAllStatement},
    };
    for (const auto& entry : statements)
        if ((code = sqlite3_prepare_v3(raw, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr)) !=
            SQLITE_OK)
            return failOn(code);

    sqlite3_busy_timeout(raw, kWriteBusyWaitMs);
    result.store = std::move(store);
    return result;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    sqlite3_finalize(putStatement);
    sqlite3_finalize(eraseStatement);
    sqlite3_finalize(eraseAllStatement);
    sqlite3_close(db);
}

SettingValues SqliteSettingsStore::loadAll() { return std::move(loaded); }

bool SqliteSettingsStore::step(sqlite3_stmt* statement, const char* what, const std::string& key) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return true;
    Log::error("Settings: cannot {} \"{}\" in {}: {}; the value lasts only until the app closes", what, key, filePath,
               describe(db, code));
    return false;
}

bool SqliteSettingsStore::put(const std::string& key, const SettingValue& value) {
    sqlite3_bind_text(putStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(putStatement, 2, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        if (std::isnan(*real))
            sqlite3_bind_null(putStatement, 2);
        else
            sqlite3_bind_double(putStatement, 2, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(putStatement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return step(putStatement, "store", key);
}

bool SqliteSettingsStore::erase(const std::string& key) {
    sqlite3_bind_text(eraseStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return step(eraseStatement, "delete", key);
}

bool SqliteSettingsStore::eraseAll() { return step(eraseAllStatement, "delete", "every key"); }

bool SqliteSettingsStore::sync() {
    // TRUNCATE copies every commit into the database, syncs it and empties the log, so the database file alone
    // holds everything (a log that a power cut tore cannot take anything with it).
    int logFrames = 0;
    int copied = 0;
    const int code = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
    bool ok = code == SQLITE_OK;
    if (!ok)
        Log::error("Settings: cannot checkpoint {}: {}; the latest values may not survive a power cut", filePath,
                   describe(db, code));
    // The database's own name must be on the device too (a store created in this run).
    const std::string::size_type slash = filePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : filePath.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        Log::error("Settings: cannot sync the folder {}: {}", folder, std::strerror(errno));
        ok = false;
    }
    if (fd >= 0) ::close(fd);
    return ok;
}

}  // namespace engine
