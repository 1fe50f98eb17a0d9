/*
 * Holds the shipped level tables to the built-in ones and checks how spoilt text is refused. The
 * first test loads the file from disk and compares it with the built-in tables; the second takes
 * the same file as text, changes one value at a time and hands the result to the parser. Both rest
 * on the shipped file being valid, so one mistake in it can fail both.
 */
#include "game/world/LevelTables.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string here, not an error; the JSON parse in the
// test below then throws on it.
std::string ShippedText() {
    std::ifstream in(WENDRIX_SOURCE_DIR "/assets/data/level_tables.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelTables, TheShippedFileLoadsAndMatchesTheBuiltInTables) {
    const auto loaded = LevelTables::Load(WENDRIX_SOURCE_DIR "/assets/data/level_tables.json");
    ASSERT_TRUE(loaded);
    const LevelTables& builtIn = LevelTables::BuiltIn();
    // Asserted rather than expected, because the loop indexes both lists by the built-in count and
    // a shorter loaded list would be read past its end.
    ASSERT_EQ(loaded->obstacleShapes.size(), builtIn.obstacleShapes.size());
    for (std::size_t i = 0; i < builtIn.obstacleShapes.size(); ++i) {
        EXPECT_EQ(loaded->obstacleShapes[i].templateName, builtIn.obstacleShapes[i].templateName) << i;
        EXPECT_EQ(loaded->obstacleShapes[i].obstacleType, builtIn.obstacleShapes[i].obstacleType) << i;
        EXPECT_EQ(loaded->obstacleShapes[i].weight, builtIn.obstacleShapes[i].weight) << i;
    }
    ASSERT_EQ(loaded->gameplayRows.size(), builtIn.gameplayRows.size());
    for (std::size_t i = 0; i < builtIn.gameplayRows.size(); ++i) {
        EXPECT_EQ(loaded->gameplayRows[i].NumberRepetitionMin, builtIn.gameplayRows[i].NumberRepetitionMin);
        EXPECT_EQ(loaded->gameplayRows[i].NumberRepetitionMax, builtIn.gameplayRows[i].NumberRepetitionMax);
        EXPECT_EQ(loaded->gameplayRows[i].Rotation, builtIn.gameplayRows[i].Rotation);
        EXPECT_EQ(loaded->gameplayRows[i].GenerationWeight, builtIn.gameplayRows[i].GenerationWeight);
    }
    EXPECT_EQ(loaded->obstacleColors, builtIn.obstacleColors);
    ASSERT_EQ(loaded->coinGroups.size(), builtIn.coinGroups.size());
    for (std::size_t i = 0; i < builtIn.coinGroups.size(); ++i)
        EXPECT_EQ(loaded->coinGroups[i].coinsAngles, builtIn.coinGroups[i].coinsAngles);
    ASSERT_EQ(loaded->bonusCoinGroups.size(), builtIn.bonusCoinGroups.size());
    // Compared with a plain number, so a new weight for the second bonus group in the file has to
    // be entered here too.
    EXPECT_EQ(loaded->bonusCoinGroups[1].GenerationWeight, 30);
}

TEST(LevelTables, BadEntriesAreRefusedNamingTheEntry) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* error;
    };
    const nlohmann::json shipped = nlohmann::json::parse(ShippedText());
    for (const Case& c : {
             // Row numbers count from zero in the pointers and in the messages. The repetitionMax
             // case needs a first row whose repetitionMin is at least 2, so that 1 falls below it.
             // The largest unsigned value would turn into -1 if read as signed, which is inside
             // the range of angles.
             Case{"/gameplayRows/2/rotation", "SPIN", "gameplayRows[2].rotation: unknown value \"SPIN\""},
             Case{"/gameplayRows/0/repetitionMax", 1, "gameplayRows[0]: repetitionMax must not be below repetitionMin"},
             Case{"/gameplayRows/1/repetitionMin", 0, "gameplayRows[1].repetitionMin: must lie between 1"},
             Case{"/obstacleShapes/3/template", "star", "obstacleShapes[3].template: unknown template \"star\""},
             Case{"/obstacleShapes/0/obstacleType", "CUBES_RANDOM", "obstacleShapes[0]: a ring is CIRCULAR"},
             Case{"/obstacleShapes/1/weight", -1, "obstacleShapes[1].weight: must lie between 0"},
             Case{"/obstacleColors/4", "yellow", "obstacleColors[4]: must be a colour"},
             Case{"/coinGroups/2/angles/1", 1.5, "coinGroups[2].angles[1]: must be whole degrees"},
             Case{"/coinGroups/0/angles/0", 361, "coinGroups[0].angles[0]: must be whole degrees"},
             Case{"/coinGroups/1/angles/0", -361, "coinGroups[1].angles[0]: must be whole degrees"},
             // Past the signed and at the end of the 64-bit ranges: neither wraps into ±360.
             Case{"/coinGroups/1/angles/2", 18446744073709551615u, "coinGroups[1].angles[2]: must be whole degrees"},
             Case{"/bonusCoinGroups/0/angles/1", std::numeric_limits<long long>::min(),
                  "bonusCoinGroups[0].angles[1]: must be whole degrees"},
             Case{"/bonusCoinGroups", nlohmann::json::array(), "bonusCoinGroups: must be a list with at least one"},
         }) {
        // A fresh copy for each case, so the edits never add up and the message can only concern
        // the one changed entry.
        nlohmann::json edited = shipped;
        edited[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(LevelTables::Parse(edited.dump(), error)) << c.pointer;
        // Only a part of the message is matched, which leaves the upper limit after "must lie
        // between 1" free to change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LevelTables::Parse("{ not json", error));
    EXPECT_EQ(error, "not valid JSON");
    // Refused before anything deep is built (printing a deep value for a message would recurse through it).
    const std::string deep = R"({"obstacleShapes": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(LevelTables::Parse(deep, error));
    EXPECT_NE(error.find("nest deeper than"), std::string::npos) << error;
    EXPECT_FALSE(LevelTables::Parse(R"({"gameplayRows": []})", error));
    EXPECT_NE(error.find("missing \"obstacleShapes\""), std::string::npos) << error;
    // The colours are copied out, so they outlive the temporary result of Parse.
    const auto colours = LevelTables::Parse(ShippedText(), error)->obstacleColors;
    // 0xF6 is 246, so the blue channel comes to about 0.965: channels are scaled to 0..1.
    EXPECT_NEAR(colours[0].b, 0xF6 / 255.f, 1e-6f);
}

}  // namespace
