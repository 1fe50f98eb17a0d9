/*
 * Checks the JSON text of the shop's save files and how DataReader treats such files on disk. The
 * format tests work on strings alone, while the ShopTest cases write real files into the test's
 * data folder, load them, and look at the state, the records, the error log and what is left under
 * the file's name. A damaged file has to be moved to a ".damaged" name with its whole records
 * still returned, while an absent, whole or unreadable one has to stay as it was.
 */
#include "ShopTestFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/shop/data/DataReader.h"

#include <filesystem>
#include <functional>

using namespace Pelkin::Shop;

namespace {

// Serves both as the exact text expected from the writer and as the reader's input, so every space
// and line break counts. The tests below also cut it at fixed lengths, so a change here moves
// those cuts.
const char* kTwoProgresses =
    "{\"itemProgresses\":[{\n    \"configId\": 3,\n    \"currentValue\": 1.0,\n    \"isUsed\": true\n},{\n"
    "    \"configId\": 7,\n    \"currentValue\": 0.5,\n    \"isUsed\": false\n}]}";

TEST(SaveFileFormat, ToJsonWritesTheExactShape) {
    const std::vector<ItemProgress> two{{3, 1.0, true}, {7, 0.5, false}};
    EXPECT_EQ(DataReader::ToJson(two, "itemProgresses"), kTwoProgresses);
    EXPECT_EQ(DataReader::ToJson(std::vector<PreSelectedItemData>{}, "preSelectedItemDataList"),
              "{\"preSelectedItemDataList\":[]}");
    EXPECT_EQ(DataReader::ToJson(std::vector<PreSelectedItemData>{{1, 104}}, "preSelectedItemDataList"),
              "{\"preSelectedItemDataList\":[{\n    \"pageId\": 1,\n    \"itemId\": 104\n}]}");
}

TEST(SaveFileFormat, FromJsonReadsTheWritersShapeAndFlagsDamage) {
    struct Case {
        std::string text;
        std::vector<int> configIds;
        bool damaged;
    };
    // The cut at 60 characters ends right after the first "currentValue": and before its number,
    // so no record is whole. Dropping the last two characters takes away only the closing ]} and
    // leaves the second record's brace, yet just id 3 is expected. A bad record in the middle does
    // not stop the reading: ids 1 and 2 around it are both kept.
    const Case cases[] = {
        {kTwoProgresses, {3, 7}, false},
        {"", {}, false},
        {"{\"itemProgresses\":[]}", {}, false},
        {"{\"itemProgresses\":[{\"configId\": 4, \"extra\": 1}]}", {4}, false},  // unknown fields ignored
        {std::string(kTwoProgresses).substr(0, 60), {}, true},                   // truncated mid-record
        {std::string(kTwoProgresses).substr(0, std::string(kTwoProgresses).size() - 2), {3}, true},
        {"this is not json", {}, true},
        {"{\"itemProgresses\":[{\"configId\": 1},{\"configId\": oops},{\"configId\": 2}]}", {1, 2}, true},
        {"{\"itemProgresses\":[{\"configId\": \"1\"}]}", {}, true},  // wrong field type
        {"[1, 2, 3]", {}, true},
    };
    for (const Case& c : cases) {
        const auto result = DataReader::FromJson<ItemProgress>(c.text);
        std::vector<int> ids;
        for (const auto& p : result.records) ids.push_back(p.configId);
        EXPECT_EQ(ids, c.configIds) << c.text;
        EXPECT_EQ(result.damaged, c.damaged) << c.text;
    }
    const auto parsed = DataReader::FromJson<ItemProgress>(kTwoProgresses).records;
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_DOUBLE_EQ(parsed[1].currentValue, 0.5);
    EXPECT_TRUE(parsed[0].isUsed);
}

TEST_F(ShopTest, FilesLiveInTheDataFolderWithTheJsonExtension) {
    EXPECT_EQ(DataReader::PathFor("ITEM_SAVE"), DataReader::PathFor("ITEM_SAVE.json"));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // path begins with the data folder.
    EXPECT_EQ(DataReader::PathFor("ITEM_SAVE").rfind(engine::DataFolder(), 0), 0u);
    // An absent file reads as empty text here; telling absent from empty needs the state that
    // LoadJsonListFromFile returns.
    EXPECT_EQ(DataReader::ReadFile("ITEM_SAVE"), "");
    ASSERT_TRUE(DataReader::WriteFile("hello", "ITEM_SAVE"));
    EXPECT_EQ(DataReader::ReadFile("ITEM_SAVE.json"), "hello");
}

TEST_F(ShopTest, ASaveIsReadAbsentDamagedOrUnreadableAndOnlyDamageMovesIt) {
    const std::string path = DataReader::PathFor("ITEM_SAVE");
    const struct Case {
        const char* story;
        // Returns nothing because ASSERT_TRUE can only be used in a function returning void.
        std::function<void()> make;
        SaveFileState state;
        std::size_t records;
        const char* logged;  ///< in the error line that names the file; null: no error line
    } cases[] = {
        {"absent", [] {}, SaveFileState::Absent, 0, nullptr},
        {"whole", [&] { ASSERT_TRUE(engine::WriteTextFileAtomic(path, kTwoProgresses)); }, SaveFileState::Read, 2,
         nullptr},
        {"empty, which the writer never makes", [&] { ASSERT_TRUE(engine::WriteTextFileAtomic(path, "")); },
         SaveFileState::Damaged, 0, "is empty"},
        {"not the saved shape", [&] { ASSERT_TRUE(engine::WriteTextFileAtomic(path, "{\"itemProgresses\":[{")); },
         SaveFileState::Damaged, 0, "is not a whole save"},
        {"a folder in its place", [&] { std::filesystem::create_directory(path); }, SaveFileState::Unreadable, 0,
         "cannot be read"},
        {"a read that fails",
         [&] {
             ASSERT_TRUE(engine::WriteTextFileAtomic(path, kTwoProgresses));
             // The file on disk is whole, so the Unreadable result can come only from the failing
             // read and not from the content.
             DataReader::UseFileReaderForTests([](const std::string&) -> std::optional<std::string> { return {}; });
         },
         SaveFileState::Unreadable, 0, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(engine::DataFolder());
        c.make();
        // Taken after make and before the load, so it is the state the load found; for the absent
        // case both before and after are not_found.
        const auto before = std::filesystem::symlink_status(path).type();
        engine::LogCapture log;
        const auto read = DataReader::LoadJsonListFromFile<ItemProgress>("ITEM_SAVE");
        DataReader::UseFileReaderForTests(nullptr);
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.records.size(), c.records);
        // The space at the end closes the path, so a line that names only the ".damaged" copy does
        // not match.
        const std::string named = "Shop save file " + path + " ";
        EXPECT_EQ(log.count(engine::LogLevel::Error, named), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_EQ(log.count(engine::LogLevel::Error, c.logged), 1);
        }
        const auto after = std::filesystem::symlink_status(path).type();
        if (c.state == SaveFileState::Damaged) {
            EXPECT_EQ(after, std::filesystem::file_type::not_found) << "moved aside";
            EXPECT_TRUE(engine::FileExists(path + ".damaged"));
        } else {
            EXPECT_EQ(after, before) << "left where it is";
            EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        }
    }
}

TEST_F(ShopTest, EachDamagedSaveIsKeptUnderANameOfItsOwn) {
    const std::string path = DataReader::PathFor("ITEM_SAVE");
    // Seventy characters end inside the first record, at the opening quote of "isUsed", so this
    // save differs from the second in both text and kind of damage.
    const std::string first = std::string(kTwoProgresses).substr(0, 70);
    const std::string second = "{\"itemProgresses\":[{\"configId\": 3},{\"configId\": oops}]}";
    ASSERT_TRUE(DataReader::WriteFile(first, "ITEM_SAVE"));
    EXPECT_EQ(DataReader::LoadJsonListFromFile<ItemProgress>("ITEM_SAVE").state, SaveFileState::Damaged);
    ASSERT_TRUE(DataReader::WriteFile(second, "ITEM_SAVE"));
    // Opened after the first load, so the count below covers only the second damaged save.
    engine::LogCapture log;
    const auto read = DataReader::LoadJsonListFromFile<ItemProgress>("ITEM_SAVE");
    EXPECT_EQ(read.state, SaveFileState::Damaged);
    ASSERT_EQ(read.records.size(), 1u) << "the whole first record is kept";
    EXPECT_EQ(read.records[0].configId, 3);
    EXPECT_EQ(log.count(engine::LogLevel::Error, path + ".damaged-2"), 1);
    EXPECT_EQ(engine::ReadTextFile(path + ".damaged"), first) << "the earlier copy is never replaced";
    EXPECT_EQ(engine::ReadTextFile(path + ".damaged-2"), second);
}

}  // namespace
