#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

#include "EngineTest.h"
#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Damage { RandomBytes, TruncatedToHalf, TruncatedInHeader, ReplacedByFolder };

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::RandomBytes: return "random bytes";
        case Damage::TruncatedToHalf: return "truncated to half";
        case Damage::TruncatedInHeader: return "truncated inside the header";
        case Damage::ReplacedByFolder: return "replaced by a folder";
    }
    return "?";
}

class SettingsDamageTest : public EngineTest {
protected:
    TempDataFolder temp;

    std::string storePath() const { return DataFolder() + "settings.db"; }

    /// Enough values to fill several pages, then a clean close so everything is in the main file.
    void fillStore() {
        for (int i = 0; i < 300; ++i) Settings::setString("key" + std::to_string(i), std::string(100, 'v'));
        Settings::close();
        ASSERT_FALSE(fs::exists(storePath() + "-wal")) << "a clean close folds the log into the file";
        ASSERT_GT(fs::file_size(storePath()), 8u * 4096u);
    }

    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(DataFolder()))
            if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0)
                found.push_back(entry.path().string());
        return found;
    }

    void damage(Damage kind) {
        const std::string path = storePath();
        switch (kind) {
            case Damage::RandomBytes: {
                const auto size = fs::file_size(path);
                std::mt19937 random(7);
                std::string bytes(size, '\0');
                for (char& c : bytes) c = static_cast<char>(random());
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
                break;
            }
            case Damage::TruncatedToHalf: fs::resize_file(path, fs::file_size(path) / 2); break;
            case Damage::TruncatedInHeader: fs::resize_file(path, 60); break;
            case Damage::ReplacedByFolder:
                // chmod cannot make a file unreadable for root, which these tests run as; a folder in its
                // place really cannot be opened or read as a database by anyone.
                fs::remove(path);
                fs::create_directory(path);
                std::ofstream(path + "/inside") << "x";
                break;
        }
    }
};

}  // namespace

TEST_F(SettingsDamageTest, DamagedStoreIsMovedAsideAndAFreshOneWorks) {
    for (Damage kind : {Damage::RandomBytes, Damage::TruncatedToHalf, Damage::TruncatedInHeader,
                        Damage::ReplacedByFolder}) {
        SCOPED_TRACE(nameOf(kind));
        for (const std::string& old : damagedFiles()) fs::remove_all(old);
        Settings::deleteAll();
        fillStore();
        damage(kind);

        LogCapture log;
        Settings::open();
        const std::vector<std::string> aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(log.count(LogLevel::Error, "moved it to " + aside[0]), 1) << "the error line names the file";
        EXPECT_TRUE(Settings::isPersistent());
        EXPECT_FALSE(Settings::hasKey("key0"));

        Settings::setInt("current_level_index", 4);
        Settings::reopen();
        EXPECT_EQ(Settings::getInt("current_level_index"), 4);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "the fresh store opens without complaint";
        EXPECT_TRUE(fs::exists(aside[0])) << "the damaged file is kept, not deleted";
    }
}

TEST_F(SettingsDamageTest, LogLeftBesideADamagedStoreIsNotReplayedIntoTheFreshOne) {
    if (!kStoreKeepsAWriteAheadLog) GTEST_SKIP() << "this store keeps no write-ahead log";
    Settings::setInt("score", 1);
    Settings::close();
    // A crash left committed frames in the log; then the main file was damaged.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO settings (key, value) VALUES ('ghost', 5)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(storePath() + "-wal", temp.root + "/saved-wal");
    sqlite3_close(other);
    damage(Damage::RandomBytes);
    fs::copy_file(temp.root + "/saved-wal", storePath() + "-wal", fs::copy_options::overwrite_existing);

    LogCapture log;
    Settings::setInt("currency", 2);
    ASSERT_EQ(damagedFiles().size(), 1u);
    Settings::reopen();
    EXPECT_EQ(Settings::getInt("currency"), 2);
    EXPECT_FALSE(Settings::hasKey("ghost"));
    EXPECT_FALSE(Settings::hasKey("score"));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// A store another process has locked is healthy: it must not be moved aside.
TEST_F(SettingsDamageTest, LockedStoreIsLeftAloneAndValuesLiveInMemory) {
    Settings::setInt("score", 9);
    Settings::close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCapture log;
    Settings::setInt("currency", 3);
    EXPECT_FALSE(Settings::isPersistent());
    EXPECT_EQ(Settings::getInt("currency"), 3);
    EXPECT_EQ(log.count(LogLevel::Error, "last only until the app closes"), 1);
    EXPECT_TRUE(damagedFiles().empty());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Settings::reopen();
    EXPECT_TRUE(Settings::isPersistent());
    EXPECT_EQ(Settings::getInt("score"), 9) << "the player's values are still there";
}

TEST_F(SettingsDamageTest, NoWritableFolderGivesAMemoryStore) {
    // A plain file where the data folder should go stops its creation, even for root.
    ASSERT_TRUE(WriteTextFileAtomic(temp.root + "/blocker", "x"));
    TempDataFolder::pointAt(temp.root + "/blocker");
    LogCapture log;
    Settings::setInt("score", 11);
    Settings::setString("LeaderboardPlayerName", "ME");
    EXPECT_FALSE(Settings::isPersistent());
    EXPECT_EQ(Settings::getInt("score"), 11);
    EXPECT_EQ(Settings::getString("LeaderboardPlayerName"), "ME");
    EXPECT_EQ(log.count(LogLevel::Error, "last only until the app closes"), 1);
}

// Copies are kept for inspection, so none may ever replace another: not one made in the same second, nor the
// log of an earlier copy whose main file is gone.
TEST_F(SettingsDamageTest, EachDamagedCopyKeepsItsOwnNameAndNoEarlierCopyIsReplaced) {
    // Earlier logs under the names this second and the next two would give (the clock may tick meanwhile).
    std::vector<std::string> earlierLogs;
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second <= now + 2; ++second) {
        std::tm utc{};
        gmtime_r(&second, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        earlierLogs.push_back(storePath() + ".damaged-" + stamp + "-wal");
        ASSERT_TRUE(WriteTextFileAtomic(earlierLogs.back(), "earlier log"));
    }
    // SQLite folds the log of a file it can open into that file and deletes it when the connection closes, so
    // a log is left to move only beside a store it could not open at all: here, a folder in the store's place.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        Settings::setInt("round", round);
        Settings::close();
        damage(Damage::ReplacedByFolder);
        ASSERT_TRUE(WriteTextFileAtomic(storePath() + "-wal", "log of round " + std::to_string(round)));
        Settings::open();
        EXPECT_TRUE(Settings::isPersistent());
    }

    std::set<std::string> logsOfRounds;
    int copies = 0;
    for (const std::string& file : damagedFiles()) {
        if (file.size() > 4 && file.compare(file.size() - 4, 4, "-wal") == 0) continue;
        ++copies;
        EXPECT_TRUE(fs::exists(file + "/inside")) << file << " is a whole copy";
        const std::optional<std::string> log = ReadTextFile(file + "-wal");
        ASSERT_TRUE(log) << file << " kept its log";
        logsOfRounds.insert(*log);
    }
    EXPECT_EQ(copies, kRounds);
    EXPECT_EQ(logsOfRounds.size(), static_cast<std::size_t>(kRounds)) << "each copy has its own log";
    for (const std::string& earlier : earlierLogs) EXPECT_EQ(ReadTextFile(earlier), "earlier log") << earlier;
}
