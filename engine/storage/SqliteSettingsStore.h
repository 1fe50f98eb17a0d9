#pragma once

#include "engine/storage/SettingsStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Settings in one SQLite file in WAL mode. By default (`Sync::Normal`) a change is in the write-ahead log, in the
/// OS's hands, when put() returns: it survives the app crashing or being killed; sync() checkpoints the log into
/// the database and syncs both to the device, so a power cut after it loses nothing. `Sync::EveryWrite` syncs the
/// log on every change instead (a yardstick for benchmarks, or a tool that must not lose a change to a power cut).
/// One table, `settings(key TEXT PRIMARY KEY, value)`; the value's storage class is its type (INTEGER int,
/// REAL float, TEXT string; NULL is a NaN float, since SQLite stores NaN as NULL). Not thread-safe on its own.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Why open() gave no store.
    enum class Failure {
        None,         ///< opened
        Damaged,      ///< proven unusable: not a database, corrupt, a failed check, a foreign table, not a file
        Unavailable,  ///< cannot be used now (locked, disk full, no rights, I/O error): the file may well be fine
    };
    /// What open() found: a store, or why there is none.
    struct OpenResult {
        std::unique_ptr<SqliteSettingsStore> store;
        Failure failure = Failure::None;
        std::string error;
    };

    /// When a change reaches the device itself.
    enum class Sync {
        Normal,      ///< at sync() (and whenever SQLite checkpoints on its own); a kill of the app loses nothing
        EveryWrite,  ///< before each put/erase returns
    };

    /// Opens or creates the store at `path`, checks it and reads every value; never moves or deletes anything.
    /// Waits at most a few tens of milliseconds for another process's lock, so a caller can retry briefly.
    static OpenResult open(const std::string& path, Sync sync = Sync::Normal);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    /// The values read when the store was opened (each later change went through put/erase).
    SettingValues loadAll() override;
    bool put(const std::string& key, const SettingValue& value) override;
    bool erase(const std::string& key) override;
    bool eraseAll() override;
    bool sync() override;
    bool persistent() const override { return true; }

    /// The file this store lives in.
    const std::string& path() const { return filePath; }

private:
    SqliteSettingsStore(sqlite3* database, std::string path) : db(database), filePath(std::move(path)) {}
    bool step(sqlite3_stmt* statement, const char* what, const std::string& key);

    sqlite3* db = nullptr;
    std::string filePath;
    sqlite3_stmt* putStatement = nullptr;
    sqlite3_stmt* eraseStatement = nullptr;
    sqlite3_stmt* eraseAllStatement = nullptr;
    SettingValues loaded;
};

}  // namespace engine
