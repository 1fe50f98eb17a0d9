/*
 * Checks where the data folder lies, that its path is worked out once and kept until a reset, and
 * that the first use clears temporaries left by interrupted writes. Each test makes a
 * TempDataFolder first, so that DataFolder() resolves under a throwaway root, and LogCapture then
 * shows how often a removal or failure was reported. The sweep runs only on the first use after a
 * reset, so files it should meet must be in place before that call.
 */
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

TEST(DataFolder, FollowsXdgDataHomeIsCreatedAndEndsWithSlash) {
    TempDataFolder temp;
    const std::string& folder = DataFolder();
    // The comparison includes the final slash, which callers need because they append a file name
    // directly, as the probe write below does.
    EXPECT_EQ(folder, temp.root + "/Wendrix/Wendrix/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(WriteTextFileAtomic(folder + "probe.txt", "x"));
}

TEST(DataFolder, IsCachedUntilReset) {
    TempDataFolder first;
    // A reference, not a copy: the last check reads it after a reset and a second lookup, so
    // neither may overwrite or free that string.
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

// A write killed between its temporary file and the rename leaves the temporary behind; the next start removes it.
TEST(DataFolder, TemporaryLeftByAKilledWriteIsRemovedAtStart) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a program under Node starts no child process to kill";
#endif
    TempDataFolder temp;
    // Copied, so that the comparison after the reset is with the earlier text itself. This call
    // also uses up the first sweep, before any temporary exists.
    const std::string folder = DataFolder();
    ASSERT_TRUE(WriteTextFileAtomic(folder + "ITEM_SAVE.json", "old"));
    const pid_t child = ::fork();
    if (child == 0) {
        // Writing past the file size limit kills the process there and then (no core file, no clean-up).
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The default action ends the process. Were the signal ignored, a setting that fork passes
        // on, the write would merely fail with an error and could tidy up after itself.
        std::signal(SIGXFSZ, SIG_DFL);
        // With 4096 bytes to write and a limit of 8, the file cannot be completed, so the rename
        // is never reached. Should the call return after all, the child exits normally and the
        // parent's signal check fails.
        WriteTextFileAtomic(folder + "ITEM_SAVE.json", std::string(4096, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was killed mid-write";
    // The temporary's full name is not known in advance, so it is found by exclusion: whatever is
    // not the save itself.
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "ITEM_SAVE.json") leftovers.push_back(entry.path().filename().string());
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(IsAtomicWriteTemporary(leftovers[0])) << leftovers[0];

    // Without this the cached path would be returned and no sweep would run. The log capture
    // starts afterwards, so it holds only what the new first use reports.
    resetDataFolderForTests();  // the next start
    LogCapture log;
    EXPECT_EQ(DataFolder(), folder);
    EXPECT_FALSE(std::filesystem::exists(folder + leftovers[0]));
    EXPECT_EQ(ReadTextFile(folder + "ITEM_SAVE.json"), "old");
    EXPECT_EQ(log.count(LogLevel::Info, leftovers[0]), 1) << "an info line names what was removed";
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(DataFolder, OnlyOurOwnTemporariesAreRemoved) {
    TempDataFolder temp;
    // Spelled out instead of asking DataFolder(), since that call would sweep before the files
    // below exist.
    const std::string folder = temp.root + "/Wendrix/Wendrix/";
    namespace fs = std::filesystem;
    fs::create_directories(folder + "sub");
    // The accepted form is a name, then ".tmp-", then exactly six letters or digits.
    const std::vector<std::string> ours = {"ITEM_SAVE.json.tmp-a1B2c3", "remote.json.tmp-ZZZ999"};
    // Near misses, each breaking one part of that form: five or seven characters, an underscore,
    // no name in front, a further extension, capitals in the marker, or a place in a subfolder.
    const std::vector<std::string> others = {"ITEM_SAVE.json",
                                             "notes.tmp",
                                             "save.json.tmp-12345",
                                             ".tmp-abcdef",
                                             "save.json.tmp-ab_def",
                                             "save.json.tmp-abcdefg",
                                             "save.json.tmp-abcdef.bak",
                                             "save.json.TMP-abcdef",
                                             "settings.db",
                                             "sub/a.json.tmp-abcdef"};
    for (const auto& name : ours) ASSERT_TRUE(WriteTextFileAtomic(folder + name, "x"));
    for (const auto& name : others) ASSERT_TRUE(WriteTextFileAtomic(folder + name, "x"));
    fs::create_directory(folder + "folder.tmp-abcdef");                         // not a file
    fs::create_symlink(folder + "ITEM_SAVE.json", folder + "link.tmp-abcdef");  // not a file either

    LogCapture log;
    ASSERT_EQ(DataFolder(), folder);
    for (const auto& name : ours) EXPECT_FALSE(fs::exists(folder + name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(folder + name)) << name;
    EXPECT_TRUE(fs::is_directory(folder + "folder.tmp-abcdef"));
    // Looks at the link itself, where exists() would follow it to its target.
    EXPECT_TRUE(fs::is_symlink(folder + "link.tmp-abcdef"));
    EXPECT_EQ(log.count(LogLevel::Info, "removed 2 temporary file(s)"), 1);
    DataFolder();
    EXPECT_EQ(log.lines().size(), 1u) << "only the first use sweeps";
}
