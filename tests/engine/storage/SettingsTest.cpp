/*
 * Exercises Settings against a real database file in a throwaway data folder. The tests write
 * through the static Settings calls, read back from the open store, and then call reopen() and
 * read again, so that the second answer has to come from what was saved. LogCapture objects check
 * that normal use logs nothing and that unusable values are reported. Settings is global state, so
 * the fixture's folder object is what keeps one test's values out of the next.
 */
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"

#include "EngineTest.h"
#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

using namespace engine;

namespace {

// Member order matters here: the EngineTest base is built before temp and destroyed after it, so
// Settings is closed and the folder removed while the base still exists.
class SettingsTest : public EngineTest {
protected:
    // Not used by name in the tests; its constructor and destructor do the work of redirecting and
    // restoring the data folder.
    TempDataFolder temp;
};

}  // namespace

TEST_F(SettingsTest, EachTypeRoundTripsThroughTheDisk) {
    // Both ends of the int range would show up a store that narrows or changes the sign of the
    // number.
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Values that a detour through text or a careless comparison would lose: 0.1f has no exact
    // binary form, 1e-45f is the smallest denormal, and -0.f compares equal to 0.f.
    const float floats[] = {0.1f,
                            -0.f,
                            1e-45f,
                            std::numeric_limits<float>::max(),
                            -3.5f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The text with a nul needs its explicit length of 10, because building it from a plain
    // literal would stop after "nul". The others cover empty text, multi-byte UTF-8, SQL quoting
    // and a long value.
    const std::string strings[] = {"",
                                   "YOU",
                                   "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\x89",
                                   std::string("nul\0inside", 10),
                                   "'); DROP TABLE settings; --",
                                   std::string(200000, 'x'),
                                   R"([{"Id":"a","Cpm":null}])"};
    auto store = [&] {
        for (std::size_t i = 0; i < std::size(ints); ++i) Settings::setInt("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) Settings::setFloat("float" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            Settings::setString("string" + std::to_string(i), strings[i]);
    };
    // Run once before and once after reopen(), so a failure in the first run points at the live
    // store and one in the second at saving or loading.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(Settings::getInt("int" + std::to_string(i), 42), ints[i]);
        // Reads the stored values directly, past the checks of the typed getters, which is the
        // only way here to see the non-finite floats.
        const SettingValues all = Settings::all();
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            const std::string key = "float" + std::to_string(i);
            // The store keeps NaN and infinities exactly; getFloat refuses them (see the test on bad values).
            if (!std::isfinite(floats[i])) {
                // The assertion leaves the lambda on a missing key, before at() would throw. It
                // ends only this check, not the whole test.
                ASSERT_TRUE(all.count(key));
                const float got = std::get<float>(all.at(key));
                // NaN is unequal to itself, so EXPECT_EQ could not pass for it even when it was
                // kept.
                if (std::isnan(floats[i]))
                    EXPECT_TRUE(std::isnan(got)) << got;
                else
                    EXPECT_EQ(got, floats[i]) << key;
                continue;
            }
            const float got = Settings::getFloat(key, 42.f);
            EXPECT_EQ(got, floats[i]);
            // EXPECT_EQ accepts 0.f for -0.f; only the sign bit tells whether the minus survived.
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << key;
        }
        for (std::size_t i = 0; i < std::size(strings); ++i)
            EXPECT_EQ(Settings::getString("string" + std::to_string(i), "default"), strings[i]) << "string" << i;
    };
    LogCapture log;
    store();
    check("in memory");
    Settings::reopen();
    check("after reopening");
    EXPECT_TRUE(Settings::isPersistent());
    EXPECT_TRUE(FileExists(DataFolder() + "settings.db"));
    // Holds only because check() never asks getFloat for the NaN and infinite keys; such a read
    // would log a warning.
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(SettingsTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    EXPECT_EQ(Settings::getInt("current_level_index"), 0);
    EXPECT_EQ(Settings::getInt("Shop.UnlockTrailPrefix", -1), -1);
    EXPECT_EQ(Settings::getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Settings::getString("LeaderboardPlayerName", "YOU"), "YOU");
    EXPECT_FALSE(Settings::hasKey("current_level_index"));

    Settings::setInt("score", 7);
    Settings::setString("name", "12");
    Settings::setFloat("ratio", 3.f);
    // The reopen() at the end of the first pass is what makes the second pass read saved values.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        EXPECT_TRUE(Settings::hasKey("score"));
        // The default -1 differs from the stored 7, so a silent conversion from int to float would
        // return 7 and fail.
        EXPECT_EQ(Settings::getFloat("score", -1.f), -1.f);
        EXPECT_EQ(Settings::getString("score", "d"), "d");
        EXPECT_EQ(Settings::getInt("name", -1), -1) << "a text that looks like a number is still a text";
        // Even 3.f, which an int could hold exactly, is not converted.
        EXPECT_EQ(Settings::getInt("ratio", -1), -1);
        EXPECT_EQ(Settings::getString("ratio", "d"), "d");
        Settings::reopen();
    }
    // A set replaces a value of another type.
    Settings::setString("score", "now text");
    // Reopening shows that the replacement was saved too, with no int row left behind under the
    // same key.
    Settings::reopen();
    EXPECT_EQ(Settings::getInt("score", -1), -1);
    EXPECT_EQ(Settings::getString("score"), "now text");
}

// Saved data of the wrong type or a number that is not finite is bad input: the caller gets its default, and
// a warning names the key once (not on every read of a value read each frame) until the key is written again.
TEST_F(SettingsTest, UnusableStoredValuesGiveTheDefaultWithAWarningNamingTheKey) {
    // Names the getter to call, separately from the type stored, so a case can pair a value with
    // the wrong reader.
    enum class Read { Int, Float, Text };
    struct Case {
        const char* what;
        SettingValue stored;
        Read read;
    };
    const Case cases[] = {
        {"a text read as an int", std::string("12"), Read::Int},
        {"a float read as an int", 2.5f, Read::Int},
        {"an int read as a float", 7, Read::Float},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), Read::Float},
        {"infinity", std::numeric_limits<float>::infinity(), Read::Float},
        {"minus infinity", -std::numeric_limits<float>::infinity(), Read::Float},
        {"an int read as a text", 7, Read::Text},
    };
    // A variant holds one alternative at a time, so just one of the three branches writes.
    auto store = [](const std::string& key, const SettingValue& value) {
        if (const int* number = std::get_if<int>(&value)) Settings::setInt(key, *number);
        if (const float* real = std::get_if<float>(&value)) Settings::setFloat(key, *real);
        if (const std::string* text = std::get_if<std::string>(&value)) Settings::setString(key, *text);
    };
    // True when the read gives the default.
    auto readsDefault = [](const std::string& key, Read read) {
        // The defaults -3, 1.5f and "default" match neither the bad values in the table nor the
        // ones storeGood writes, so getting one back means the stored value was refused.
        switch (read) {
            case Read::Int:
                return Settings::getInt(key, -3) == -3;
            case Read::Float:
                return Settings::getFloat(key, 1.5f) == 1.5f;
            case Read::Text:
                return Settings::getString(key, "default") == "default";
        }
        // Reached only for a value outside the enum; it gives the lambda a result on every path.
        return false;
    };
    auto storeGood = [](const std::string& key, Read read) {
        switch (read) {
            case Read::Int:
                Settings::setInt(key, 4);
                break;
            case Read::Float:
                Settings::setFloat(key, 0.25f);
                break;
            case Read::Text:
                Settings::setString(key, "good");
                break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A key of its own for each case keeps the once-per-key warning of one case from hiding
        // that of the next.
        const std::string key = std::string("bad ") + c.what;
        store(key, c.stored);
        Settings::reopen();  // as saved by an earlier run
        LogCapture log;
        EXPECT_TRUE(readsDefault(key, c.read));
        // The repeated read must fall back again but add no second warning, which the count of 1
        // below checks.
        EXPECT_TRUE(readsDefault(key, c.read));
        EXPECT_EQ(log.count(LogLevel::Warning, "\"" + key + "\""), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(Settings::hasKey(key)) << "the value is kept: only the read gives the default";

        // Writing the key again re-arms the warning. The bad value stored next is read without a
        // reopen, so the total rises from 1 to 2 and values set in this run are shown to be
        // checked like loaded ones.
        storeGood(key, c.read);
        EXPECT_FALSE(readsDefault(key, c.read));
        store(key, c.stored);
        EXPECT_TRUE(readsDefault(key, c.read));
        EXPECT_EQ(log.count(LogLevel::Warning, "\"" + key + "\""), 2) << "a newly written bad value is reported";
    }
}

TEST_F(SettingsTest, FlushingPutsEverythingIntoTheDatabaseFileItself) {
    LogCapture log;
    Settings::setInt("before", 1);
    Settings::setString("name", "YOU");
    // A deletion has to reach the file as well: three keys were set, and only "name" and "level"
    // may be found after the flush.
    Settings::deleteKey("before");
    Settings::setFloat("level", 2.5f);
    // Until the flush the latest changes live in the write-ahead log only (safe from a kill, not a power cut).
    if (kStoreKeepsAWriteAheadLog) {
        EXPECT_EQ(valuesInDatabaseFileAlone().count("level"), 0u);
    }

    EXPECT_TRUE(Settings::flushDurably());
    const SettingValues alone = valuesInDatabaseFileAlone();
    EXPECT_EQ(alone.size(), 2u);
    EXPECT_EQ(std::get<std::string>(alone.at("name")), "YOU");
    EXPECT_EQ(std::get<float>(alone.at("level")), 2.5f);
    if (kStoreKeepsAWriteAheadLog) {
        // file_size throws when the file is missing, so the log must still exist here, with a
        // length of zero.
        EXPECT_EQ(std::filesystem::file_size(DataFolder() + "settings.db-wal"), 0u);  // emptied, not just copied
    }
    // The store goes on as before.
    Settings::setInt("after", 3);
    Settings::reopen();
    EXPECT_EQ(Settings::getInt("after"), 3);
    EXPECT_EQ(log.lines().size(), 0u);

    // Nothing open, or values in memory only: nothing to flush.
    Settings::close();
    EXPECT_TRUE(Settings::flushDurably());
    Settings::useStore(std::make_unique<MemorySettingsStore>());
    EXPECT_TRUE(Settings::flushDurably());
}

TEST_F(SettingsTest, DeletesAreDurable) {
    for (const char* key : {"a", "b", "c"}) Settings::setInt(key, 1);
    Settings::deleteKey("b");
    // Deleting a key that was never set must be harmless and leave the other keys alone.
    Settings::deleteKey("never-set");
    EXPECT_FALSE(Settings::hasKey("b"));
    Settings::reopen();
    EXPECT_TRUE(Settings::hasKey("a"));
    EXPECT_FALSE(Settings::hasKey("b"));
    EXPECT_TRUE(Settings::hasKey("c"));

    Settings::deleteAll();
    EXPECT_FALSE(Settings::hasKey("a"));
    Settings::reopen();
    EXPECT_FALSE(Settings::hasKey("a"));
    EXPECT_FALSE(Settings::hasKey("c"));
    Settings::setInt("a", 2);  // the store still works after clearing
    Settings::reopen();
    EXPECT_EQ(Settings::getInt("a"), 2);
}

TEST_F(SettingsTest, AllListsEveryValueWithItsType) {
    Settings::setInt("level", 4);
    Settings::setFloat("volume", 0.5f);
    Settings::setString("name", "You");
    Settings::setInt("replaced", 1);
    // The same key set twice with different types must end as one entry, which is why four values
    // are expected from five sets.
    Settings::setString("replaced", "now text");
    Settings::reopen();
    const SettingValues all = Settings::all();
    EXPECT_EQ(all.size(), 4u);
    // Comparing variants checks the type along with the value: a float 4 would not equal
    // SettingValue(4).
    EXPECT_EQ(all.at("level"), SettingValue(4));
    EXPECT_EQ(all.at("volume"), SettingValue(0.5f));
    EXPECT_EQ(all.at("name"), SettingValue(std::string("You")));
    EXPECT_EQ(all.at("replaced"), SettingValue(std::string("now text")));
}

TEST_F(SettingsTest, UseStoreServesFromTheGivenStore) {
    Settings::setInt("on-disk", 1);
    // The value set just before stays in the file on disk, out of reach while the memory store is
    // in use.
    Settings::useStore(std::make_unique<MemorySettingsStore>(SettingValues{{"score", 5}}));
    EXPECT_FALSE(Settings::isPersistent());
    EXPECT_EQ(Settings::getInt("score"), 5);
    EXPECT_FALSE(Settings::hasKey("on-disk"));
    Settings::setInt("memory-only", 1);
    Settings::reopen();  // back to the file in the data folder
    EXPECT_TRUE(Settings::isPersistent());
    EXPECT_EQ(Settings::getInt("on-disk"), 1);
    EXPECT_FALSE(Settings::hasKey("memory-only"));
}

// Two writers (the main thread and the ad-token worker, in the game) and a reader.
// Each writer counts its own key up; the reader must never see a count go back,
// a key change type, or a value that was never written.
TEST_F(SettingsTest, TwoWritersAndAReaderStayConsistent) {
    constexpr int kWrites = 150;
    // Opened before the threads start, so they do not race to be the first use that opens the
    // store.
    Settings::open();
    std::atomic<int> writersDone{0};
    auto writer = [&](int id) {
        const std::string counter = "counter" + std::to_string(id);
        const std::string text = "text" + std::to_string(id);
        for (int i = 1; i <= kWrites; ++i) {
            Settings::setInt(counter, i);
            Settings::setString(text, std::to_string(i));
            // Both writers share "scratch", so sets and deletes of one key interleave. Each
            // deletes it at 50, 100 and 150 and otherwise writes i as a float.
            if (i % 50 == 0)
                Settings::deleteKey("scratch");
            else
                Settings::setFloat("scratch", static_cast<float>(i));
        }
        writersDone.fetch_add(1);
    };
    // Plain ints are enough for these two: only the reader thread touches them while it runs, and
    // the main thread looks after joining it.
    int readerFailures = 0;
    int reads = 0;
    auto reader = [&] {
        int last[2] = {0, 0};
        // The second condition forces at least one pass even if both writers finish before the
        // reader gets going.
        while (writersDone.load() < 2 || reads == 0) {
            for (int id = 0; id < 2; ++id) {
                const int now = Settings::getInt("counter" + std::to_string(id), 0);
                const std::string text = Settings::getString("text" + std::to_string(id), "0");
                // The counter may stay or rise between passes, never fall; an absent key reads as
                // 0, which matches the starting value in last. For example, 12 followed by 11
                // counts as a failure.
                if (now < last[id] || now > kWrites || std::stoi(text) > kWrites) ++readerFailures;
                last[id] = now;
            }
            const float scratch = Settings::getFloat("scratch", -1.f);
            // The default -1 stands for a deleted or not yet written key. Anything else must be a
            // whole number from 1 to 150, all of which a float holds exactly, so a fraction would
            // mean a damaged value.
            if (scratch != -1.f && (scratch < 1.f || scratch > kWrites || scratch != std::floor(scratch)))
                ++readerFailures;
            ++reads;
        }
    };
    std::thread readThread(reader);
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();
    readThread.join();

    EXPECT_EQ(readerFailures, 0);
    EXPECT_GT(reads, 0);
    Settings::reopen();
    for (int id = 0; id < 2; ++id) {
        // Each writer's last set must have survived both the contention and the reopen, so the
        // final count is exactly 150.
        EXPECT_EQ(Settings::getInt("counter" + std::to_string(id)), kWrites);
        EXPECT_EQ(Settings::getString("text" + std::to_string(id)), std::to_string(kWrites));
    }
}
