#pragma once

#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"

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
