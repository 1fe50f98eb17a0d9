// Levels are generated from the authored level tables file, so editing it changes the game.

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/world/LevelTables.h"
#include "game/world/Obstacle.h"
#include "game/world/WorldFixture.h"

#include <fstream>

namespace {

class AuthoredTables : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // In the test's own data folder: test programs run side by side.
        edited = engine::DataFolder() + "/authored_tables.json";
        broken = edited + ".broken";
    }
    void TearDown() override {
        GameScene::LevelTablesPath.clear();
        WorldTest::TearDown();
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    std::string edited, broken;
};

TEST_F(AuthoredTables, TheShippedFileIsWhatTheGameReads) {
    EXPECT_NE(&GameScene::AuthoredTables(), &LevelTables::BuiltIn()) << "the asset folder's file was not read";
}

TEST_F(AuthoredTables, AnEditedFileChangesTheLevelsAndABrokenOneFallsBackWithItsNameInTheLog) {
    // Only cube obstacles, all stationary.
    std::ifstream shipped(std::string(WENDRIX_SOURCE_DIR) + "/assets/data/level_tables.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), {});
    const auto from = text.find("\"obstacleShapes\"");
    const auto to = text.find("\"gameplayRows\"");
    ASSERT_NE(from, std::string::npos);
    text.replace(
        from, to - from,
        "\"obstacleShapes\": [{\"template\": \"cubes\", \"obstacleType\": \"CUBES_RANDOM\", \"weight\": 1}],\n  ");
    Write(edited, text);
    GameScene::LevelTablesPath = edited;
    engine::Settings::setInt("current_level_index", 2);
    LoadGame();
    ASSERT_FALSE(Level().PlacedObstacles().empty());
    for (const auto& placed : Level().PlacedObstacles()) EXPECT_EQ(placed->Type(), ObstacleType::CUBES_RANDOM);

    // A file that does not hold tables: levels still come, from the built-in tables.
    Write(broken, "{\"obstacleShapes\": 7}");
    GameScene::LevelTablesPath = broken;
    engine::LogCapture log;
    LoadGame();
    EXPECT_EQ(&GameScene::AuthoredTables(), &LevelTables::BuiltIn());
    EXPECT_FALSE(Level().PlacedObstacles().empty());
    EXPECT_GE(log.count(engine::LogLevel::Error, "authored_tables.json.broken"), 1);
}

}  // namespace
