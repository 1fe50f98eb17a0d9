#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

using namespace engine;

namespace {

class Files : public ::testing::Test {
protected:
    TempDataFolder temp;
    std::string path(const std::string& name) const { return temp.root + "/" + name; }
    /// Names in the temporary folder, to show that no temporary file is left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.root))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(Files, WriteReplacesAndReadsBackExactBytes) {
    // The explicit length of 16 keeps the zero byte and the four letters after it; without it the
    // text would end at the zero.
    const std::string text = std::string("{\"a\": 1}\n\xC3\xA9\0tail", 16);
    // Longer than the new text, so any remainder of the old content would show.
    EXPECT_TRUE(WriteTextFileAtomic(path("ITEM_SAVE.json"), "old text that is longer"));
    EXPECT_TRUE(WriteTextFileAtomic(path("ITEM_SAVE.json"), text));
    EXPECT_EQ(ReadTextFile(path("ITEM_SAVE.json")), text);
    EXPECT_TRUE(WriteTextFileAtomic(path("ITEM_SAVE.json"), ""));
    EXPECT_EQ(ReadTextFile(path("ITEM_SAVE.json")), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"ITEM_SAVE.json"});
}

TEST_F(Files, AbsentFileIsQuietNulloptAndUnreadableOneLogsAnError) {
    LogCapture log;
    EXPECT_EQ(ReadTextFile(path("missing.json")), std::nullopt);
    // A missing parent folder counts as an absent file too, not as an error.
    EXPECT_EQ(ReadTextFile(path("missing/inner.json")), std::nullopt);
    EXPECT_EQ(log.lines().size(), 0u);
    // A folder opens but cannot be read as a file, even for root.
    std::filesystem::create_directory(path("folder.json"));
    EXPECT_EQ(ReadTextFile(path("folder.json")), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error, "folder.json"), 1);
}

// A save replaced by a later one and then removed is gone: no earlier version comes back under its name (a page's
// in-memory file system kept the replaced file's entry until mended).
TEST_F(Files, AFileReplacedAndThenRemovedIsGone) {
    ASSERT_TRUE(WriteTextFileAtomic(path("save.json"), "first"));
    ASSERT_TRUE(WriteTextFileAtomic(path("save.json"), "second"));
    EXPECT_EQ(ReadTextFile(path("save.json")), "second");
    ASSERT_TRUE(std::filesystem::remove(path("save.json")));
    EXPECT_FALSE(std::filesystem::exists(path("save.json")));
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(Files, FailedWriteLeavesOldFileAndNoTemporary) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no file size limit to make a write fail";
#endif
    ASSERT_TRUE(WriteTextFileAtomic(path("save.json"), "old"));
    LogCapture log;
    // A file size limit makes the write itself fail, which root privileges do not bypass.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteTextFileAtomic(path("save.json"), std::string(4096, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(log.count(LogLevel::Error, "save.json"), 1);
    EXPECT_EQ(ReadTextFile(path("save.json")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"save.json"});
}

TEST_F(Files, WriteFailsCleanlyWhereNoFileCanGo) {
    std::filesystem::create_directory(path("taken"));
    LogCapture log;
    EXPECT_FALSE(WriteTextFileAtomic(path("no/such/folder.json"), "x"));
    EXPECT_FALSE(WriteTextFileAtomic(path("taken"), "x"));  // a folder cannot be replaced by a file
    EXPECT_FALSE(WriteTextFileAtomic("", "x"));
    // One error for each of the three refused writes.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    EXPECT_EQ(entries(), std::vector<std::string>{"taken"});
}

TEST_F(Files, ExistsOnlyForRegularFiles) {
    ASSERT_TRUE(WriteTextFileAtomic(path("file"), "x"));
    std::filesystem::create_directory(path("folder"));
    EXPECT_TRUE(FileExists(path("file")));
    EXPECT_FALSE(FileExists(path("folder")));
    EXPECT_FALSE(FileExists(path("absent")));
}
