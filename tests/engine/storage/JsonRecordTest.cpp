/*
 * Pins down the exact text of JSON records, comparing whole strings because spacing and field
 * order are part of the format. Floats pass through jsonFloat before they are stored, and parsing
 * the output again shows that no value changed. Input that does not fit is logged as an error.
 */
#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using nlohmann::ordered_json;

TEST(JsonRecord, PrettyRecordIsOneFieldPerLineInDeclarationOrder) {
    ordered_json progress;
    progress["configId"] = 12;
    progress["currentValue"] = jsonFloat(0.3f);
    progress["isUsed"] = true;
    EXPECT_EQ(prettyRecord(progress),
              "{\n    \"configId\": 12,\n    \"currentValue\": 0.3,\n    \"isUsed\": true\n}");

    ordered_json reversed;
    // Sorting by name would put itemId first, so this shows that insertion order is kept.
    reversed["pageId"] = 1;
    reversed["itemId"] = -4;
    reversed["name"] = "a \"b\"";
    EXPECT_EQ(prettyRecord(reversed), "{\n    \"pageId\": 1,\n    \"itemId\": -4,\n    \"name\": \"a \\\"b\\\"\"\n}");
    EXPECT_EQ(prettyRecord(ordered_json::object()), "{}");
}

TEST(JsonRecord, PrettyRecordReportsWhatAListReaderCouldNotSplit) {
    LogCapture log;
    EXPECT_EQ(prettyRecord(ordered_json::array({1, 2})), "{}");
    EXPECT_EQ(log.count(LogLevel::Error, "expected an object"), 1);
    ordered_json nested;
    nested["inner"] = ordered_json::object({{"x", 1}});
    const std::string text = prettyRecord(nested);
    // A nested object is reported by its field name but still written.
    EXPECT_EQ(log.count(LogLevel::Error, "\"inner\""), 1);
    EXPECT_EQ(ordered_json::parse(text), nested) << "nothing is dropped";
}

TEST(JsonRecord, JsonFloatPrintsShortestAndReadsBackExactly) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"}, {0.3f, "0.3"}, {1.f, "1.0"}, {-2.5f, "-2.5"}, {123.456f, "123.456"},
        {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"}, {0.f, "0.0"},
    };
    for (const auto& c : cases) {
        const std::string text = jsonFloat(c.value).dump();
        EXPECT_EQ(text, c.text) << c.value;
        // The short text is read as a double and narrowed, which must give back the same float.
        EXPECT_EQ(ordered_json::parse(text).get<float>(), c.value) << text;
    }
    EXPECT_EQ(ordered_json(0.1f).dump(), "0.10000000149011612") << "why jsonFloat exists";
    // JSON has no way to write NaN, so it becomes null.
    EXPECT_EQ(jsonFloat(std::nanf("")).dump(), "null");
}

TEST(JsonRecord, ParseJsonKeepsOrderAndReportsBadText) {
    LogCapture log;
    const auto parsed = parseJson(R"({"z": 1, "a": [true, null]})", "token");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->begin().key(), "z");
    EXPECT_EQ(parsed->dump(), R"({"z":1,"a":[true,null]})");
    EXPECT_EQ(log.lines().size(), 0u);

    // Empty text is an error here as well, making four.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2"}) EXPECT_EQ(parseJson(bad, "first_ad_sessions_key"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error, "first_ad_sessions_key: not valid JSON"), 4);
}
