#include "ShopTestFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/shop/data/DataReader.h"

#include <fstream>

using namespace Pelkin::Shop;

namespace {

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
    const Case cases[] = {
        {kTwoProgresses, {3, 7}, false},
        {"", {}, false},
        {"{\"itemProgresses\":[]}", {}, false},
        {"{\"itemProgresses\":[{\"configId\": 4, \"extra\": 1}]}", {4}, false},  // unknown fields ignored
        {std::string(kTwoProgresses).substr(0, 60), {}, true},                 // truncated mid-record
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
    EXPECT_EQ(DataReader::PathFor("ITEM_SAVE").rfind(engine::DataFolder(), 0), 0u);
    EXPECT_EQ(DataReader::ReadFile("ITEM_SAVE"), "");
    ASSERT_TRUE(DataReader::WriteFile("hello", "ITEM_SAVE"));
    EXPECT_EQ(DataReader::ReadFile("ITEM_SAVE.json"), "hello");
}

TEST_F(ShopTest, ADamagedSaveIsNamedAndKeptBeside) {
    const std::string damaged = std::string(kTwoProgresses).substr(0, 70);
    ASSERT_TRUE(DataReader::WriteFile(damaged, "ITEM_SAVE"));
    engine::LogCapture log;
    const auto records = DataReader::ReadJsonListFromFile<ItemProgress>("ITEM_SAVE");
    EXPECT_TRUE(records.empty());
    const std::string path = DataReader::PathFor("ITEM_SAVE");
    EXPECT_EQ(log.count(engine::LogLevel::Error, path), 1);
    EXPECT_EQ(engine::ReadTextFile(path + ".damaged"), damaged);
}

}  // namespace
