/*
 * Checks that JSON is refused when it nests too deeply, both as text and when read from a file.
 * nested builds inputs of an exact depth, so the limit is tested on both sides. Each refusal must
 * return nothing and log one error naming the input, while accepted text and an absent file log
 * nothing.
 */
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonLimits.h"
#include "engine/storage/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Depth 3 with square brackets gives [[[1]]]; the innermost value adds no level.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace

TEST(JsonLimits, NestingBeyondTheLimitIsRefusedWithAnErrorNamingTheInput) {
    // Depth is the number of levels open at once, whatever their kind. One object around 63 arrays
    // makes 64 and passes; two siblings of 40 inside an array reach 41, not 81.
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"arrays at the limit", nested(kJsonFileMaxDepth, "[", "]"), true},
        {"arrays one level too deep", nested(kJsonFileMaxDepth + 1, "[", "]"), false},
        {"objects one level too deep", nested(kJsonFileMaxDepth + 1, "{\"a\":", "}"), false},
        {"mixed, at the limit", "{\"a\":" + nested(kJsonFileMaxDepth - 1, "[", "]") + "}", true},
        {"8,000 arrays, as in a damaged download", nested(8000, "[", "]"), false},
        {"brackets inside a text do not count", "[\"" + std::string(500, '[') + "\"]", true},
        {"siblings do not add up", "[" + nested(40, "[", "]") + "," + nested(40, "[", "]") + "]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the line counts start from zero.
        LogCapture log;
        const auto parsed = parseJsonWithin(c.text, "remote_config.json");
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(parsed->dump(), nlohmann::ordered_json::parse(c.text).dump());
        else
            EXPECT_EQ(log.count(LogLevel::Error, "remote_config.json: arrays and objects nest deeper than 64 levels"),
                      1);
        EXPECT_EQ(log.lines().size(), c.accepted ? 0u : 1u);
    }
    LogCapture log;
    // With a limit of 1 the outer array is allowed and the inner one is not.
    EXPECT_FALSE(parseJsonWithin("[[1]]", "probe", 1));
    EXPECT_TRUE(parseJsonWithin("[1]", "probe", 1));
    EXPECT_EQ(log.count(LogLevel::Error, "probe: arrays and objects nest deeper than 1 levels"), 1);
}

TEST(JsonLimits, FilesThatAreAbsentInvalidOrTooDeepGiveNothing) {
    TempDataFolder folder;
    const std::string path = folder.root + "/sdk_dev.json";
    LogCapture log;
    EXPECT_EQ(readJsonFile(path, "sdk_dev.json"), std::nullopt);
    EXPECT_EQ(log.lines().size(), 0u) << "an absent file is not an error";

    ASSERT_TRUE(WriteTextFileAtomic(path, R"({"premium": true, "purchases": [{"id": "a"}]})"));
    const auto read = readJsonFile(path, "sdk_dev.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dump(), R"({"premium":true,"purchases":[{"id":"a"}]})");

    // Cut off in the middle of a value, as an unfinished write would leave it.
    ASSERT_TRUE(WriteTextFileAtomic(path, R"({"premium": tru)"));
    EXPECT_EQ(readJsonFile(path, "sdk_dev.json"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error, "sdk_dev.json: not valid JSON"), 1);

    // The object adds a level to the 100 arrays, giving 101.
    ASSERT_TRUE(WriteTextFileAtomic(path, "{\"premium\": " + nested(100, "[", "]") + "}"));
    EXPECT_EQ(readJsonFile(path, "sdk_dev.json"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error, "sdk_dev.json: arrays and objects nest deeper than 64 levels"), 1);
    // Two errors for three bad or absent reads and one good one: the absent file stayed quiet.
    EXPECT_EQ(log.lines().size(), 2u);
}
