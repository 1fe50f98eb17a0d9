#pragma once

#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

/// Points the data folder (XDG_DATA_HOME) at a fresh temporary folder while it lives, so a test never
/// touches a real player's data; Settings is closed on both ends and reopens there on first use.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wendrix-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous = old;
        pointAt(root);
    }
    ~TempDataFolder() {
        engine::Settings::close();
        if (previous)
            ::setenv("XDG_DATA_HOME", previous->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        engine::resetDataFolderForTests();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    /// Makes `xdgDataHome` the base of the data folder from the next use on.
    static void pointAt(const std::string& xdgDataHome) {
        engine::Settings::close();
        ::setenv("XDG_DATA_HOME", xdgDataHome.c_str(), 1);
        engine::resetDataFolderForTests();
    }

    /// The temporary folder that XDG_DATA_HOME points at; removed with everything in it at the end.
    std::string root;

private:
    std::optional<std::string> previous;
};

/// What `settings.db` in DataFolder() holds without its write-ahead log: what a power cut would leave if the
/// log had not reached the device. Read from a copy of the file alone, so the open store is not disturbed.
/// Whether the settings store keeps recent writes in a write-ahead log until a flush (everywhere but the browser,
/// whose store writes each commit into the database file through a rollback journal).
#ifdef __EMSCRIPTEN__
inline constexpr bool kStoreKeepsAWriteAheadLog = false;
#else
inline constexpr bool kStoreKeepsAWriteAheadLog = true;
#endif

inline engine::SettingValues valuesInDatabaseFileAlone() {
    std::string copy = (std::filesystem::temp_directory_path() / "wendrix-db-alone-XXXXXX").string();
    if (!::mkdtemp(copy.data())) std::abort();
    std::error_code failed;
    std::filesystem::copy_file(engine::DataFolder() + "settings.db", copy + "/settings.db", failed);
    engine::SettingValues values;
    if (!failed) {
        auto opened = engine::SqliteSettingsStore::open(copy + "/settings.db");
        if (opened.store) values = opened.store->loadAll();
    }
    std::filesystem::remove_all(copy, failed);
    return values;
}
