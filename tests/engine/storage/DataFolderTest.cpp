#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

TEST(DataFolder, FollowsXdgDataHomeIsCreatedAndEndsWithSlash) {
    TempDataFolder temp;
    const std::string& folder = DataFolder();
    EXPECT_EQ(folder, temp.root + "/Wendrix/Wendrix/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(WriteTextFileAtomic(folder + "probe.txt", "x"));
}

TEST(DataFolder, IsCachedUntilReset) {
    TempDataFolder first;
    const std::string& before = DataFolder();
    TempDataFolder second;  // points XDG_DATA_HOME elsewhere and resets
    EXPECT_EQ(DataFolder(), second.root + "/Wendrix/Wendrix/");
    ::setenv("XDG_DATA_HOME", first.root.c_str(), 1);
    EXPECT_EQ(DataFolder(), second.root + "/Wendrix/Wendrix/") << "the folder must not move while the game runs";
    EXPECT_EQ(before, first.root + "/Wendrix/Wendrix/") << "an earlier reference stays valid";
}

TEST(DataFolder, IsEmptyWithAnErrorWhenItCannotBeCreated) {
    TempDataFolder temp;
    // Root may write anywhere, so a plain file in the way is what really stops the folder's creation.
    ASSERT_TRUE(WriteTextFileAtomic(temp.root + "/blocker", "not a folder"));
    TempDataFolder::pointAt(temp.root + "/blocker");
    LogCapture log;
    EXPECT_EQ(DataFolder(), "");
    EXPECT_EQ(log.count(LogLevel::Error, "no writable data folder"), 1);
    EXPECT_EQ(DataFolder(), "");
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "the failure is reported once, not on every use";
}
