// A store that cannot be opened for a passing reason holds the player's progress: it is tried again briefly,
// then left exactly as it is while the game runs on values in memory.

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

#include "EngineTest.h"
#include "engine/storage/FaultyVfs.h"
#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Call = FaultyVfs::Call;

struct Case {
    const char* what;
    Call call;
    int code;
};

// What a full disk, missing rights, a lock or a failing disk make SQLite report at start.
const Case kPassingFailures[] = {
    {"no rights to open the file", Call::OpenDatabase, SQLITE_CANTOPEN},
    {"permission denied", Call::OpenDatabase, SQLITE_PERM},
    {"disk full creating the log", Call::OpenLog, SQLITE_FULL},
    {"no rights to create the log", Call::OpenLog, SQLITE_CANTOPEN},
    {"disk full growing the shared index", Call::MapSharedIndex, SQLITE_IOERR_SHMSIZE},
    {"read error", Call::Read, SQLITE_IOERR_READ},
    {"out of memory while reading", Call::Read, SQLITE_IOERR_NOMEM},
    {"locked by another process", Call::Lock, SQLITE_BUSY},
};

class SettingsUnavailableTest : public EngineTest {
protected:
    TempDataFolder temp;

    std::string storePath() const { return DataFolder() + "settings.db"; }

    /// A player's progress, closed cleanly so the whole store is in its one file.
    void storeProgress() {
        Settings::deleteAll();
        Settings::setInt("current_level_index", 7);
        Settings::setInt("currency", 250);
        Settings::close();
        ASSERT_FALSE(fs::exists(storePath() + "-wal"));
    }

    bool anythingMovedAside() const {
        for (const auto& entry : fs::directory_iterator(DataFolder()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
        return false;
    }
};

// A store with a rollback journal (the browser's) opens no log and maps no index when it opens.
bool appliesHere(const Case& c) {
    return kStoreKeepsAWriteAheadLog || (c.call != Call::OpenLog && c.call != Call::MapSharedIndex);
}

}  // namespace

TEST_F(SettingsUnavailableTest, StoreThatCannotBeOpenedNowIsLeftUntouchedAndValuesLiveInMemory) {
    for (const Case& c : kPassingFailures) {
        if (!appliesHere(c)) continue;
        SCOPED_TRACE(c.what);
        storeProgress();
        const std::optional<std::string> before = ReadTextFile(storePath());
        ASSERT_TRUE(before);
        LogCapture log;
        {
            FaultyVfs vfs({c.call, c.code});
            const auto start = std::chrono::steady_clock::now();
            Settings::open();
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_FALSE(Settings::isPersistent());
            EXPECT_GT(vfs.databaseOpens(), 1) << "a passing failure is tried again";
            // A few short tries (about 200 ms at worst); generous for loaded machines and sanitizers, while a
            // lock wait of seconds per try would fail it.
            EXPECT_LT(took, std::chrono::milliseconds(600));

            EXPECT_EQ(Settings::getInt("currency", 0), 0) << "reads answer from memory, starting from the defaults";
            EXPECT_EQ(Settings::getInt("current_level_index", 1), 1);
            Settings::setInt("currency", 5);
            EXPECT_EQ(Settings::getInt("currency", 0), 5) << "then with what was set this run";
            EXPECT_EQ(log.count(LogLevel::Error, "left untouched"), 1);
            EXPECT_EQ(log.count(LogLevel::Error, "last only until the app closes"), 1);
            EXPECT_EQ(log.count(LogLevel::Error), 1);
            Settings::close();
        }
        EXPECT_TRUE(ReadTextFile(storePath()) == before) << "nothing was written over the store";
        EXPECT_FALSE(anythingMovedAside());

        // The failure has passed: the next start finds the progress where it was.
        Settings::open();
        EXPECT_TRUE(Settings::isPersistent());
        EXPECT_EQ(Settings::getInt("currency"), 250);
        EXPECT_EQ(Settings::getInt("current_level_index"), 7);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
}

TEST_F(SettingsUnavailableTest, FailureThatPassesWhileRetryingOpensTheStore) {
    for (const Case& c : {Case{"no rights to open the file", Call::OpenDatabase, SQLITE_CANTOPEN},
                          Case{"disk full growing the shared index", Call::MapSharedIndex, SQLITE_IOERR_SHMSIZE},
                          Case{"locked by another process", Call::Lock, SQLITE_BUSY}}) {
        if (!appliesHere(c)) continue;
        for (int failingOpens : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", failing " << failingOpens << " time(s)");
            storeProgress();
            LogCapture log;
            FaultyVfs vfs({c.call, c.code, failingOpens});
            Settings::open();
            EXPECT_TRUE(Settings::isPersistent());
            EXPECT_EQ(vfs.databaseOpens(), failingOpens + 1);
            EXPECT_EQ(Settings::getInt("currency"), 250);
            Settings::setInt("currency", 251);
            Settings::reopen();
            EXPECT_EQ(Settings::getInt("currency"), 251) << "the store works as usual";
            EXPECT_EQ(log.count(LogLevel::Warning, "opened on try " + std::to_string(failingOpens + 1)), 1);
            EXPECT_EQ(log.count(LogLevel::Error), 0);
            EXPECT_FALSE(anythingMovedAside());
            Settings::close();
        }
    }
}
