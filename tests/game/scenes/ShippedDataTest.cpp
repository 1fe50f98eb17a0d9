// The authored data is read by asset name through the engine's reader: a missing or cut-short file is named in
// an error line and not used, and the game scene still builds.

#include "engine/core/AssetReader.h"
#include "engine/core/Log.h"
#include "game/shop/data/ShopCatalogue.h"
#include "game/world/LevelTables.h"
#include "game/world/WorldFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Points the engine at a temporary asset folder holding just what a test copies there.
class ShippedData : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        shipped = engine::AssetFolder();
        // `mkdtemp` overwrites the X's in place, so it needs a writable buffer, and the pattern
        // holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "wendrix-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::create_directories(folder + "/data");
    }
    void TearDown() override {
        // The asset folder is global to the engine, so it is restored before the temporary one is
        // deleted.
        engine::setAssetFolder(shipped);
        // With an error code, a failed deletion does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        WorldTest::TearDown();
    }
    // The shipped file cut to `keep` of its length (1 leaves it whole).
    void copyCut(const std::string& name, double keep) const {
        // Reads from the source tree, so copying does not depend on where the asset folder points.
        std::ifstream in(std::string(WENDRIX_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty()) << name;
        std::ofstream(folder + "/" + name, std::ios::binary)
            << text.substr(0, static_cast<std::size_t>(static_cast<double>(text.size()) * keep));
    }
    std::string shipped, folder;
};

TEST_F(ShippedData, AMissingOrCutShortFileIsNamedAndNotUsed) {
    const std::map<std::string, std::function<bool(const std::string&)>> readers{
        {"data/shop.json", [](const std::string& n) { return Pelkin::Shop::ShopCatalogue::Load(n).has_value(); }},
        {"data/level_tables.json", [](const std::string& n) { return LevelTables::Load(n).has_value(); }},
    };
    engine::setAssetFolder(folder);
    for (const auto& [name, read] : readers) {
        for (const double keep : {0.0, 0.5, 0.98, 1.0}) {
            // Removes the previous round's copy; at 0.0 nothing replaces it, which is the
            // missing-file case.
            fs::remove(folder + "/" + name);
            if (keep > 0.0) copyCut(name, keep);
            // A fresh capture per round keeps the error count to this one read.
            engine::LogCapture log;
            const bool whole = keep == 1.0;
            EXPECT_EQ(read(name), whole) << name << " cut to " << keep;
            EXPECT_EQ(log.count(engine::LogLevel::Error, name), whole ? 0 : 1) << name << " cut to " << keep;
        }
    }
}

TEST_F(ShippedData, TheGameSceneBuildsFromCutShortTablesWithTheBuiltInOnes) {
    copyCut("data/level_tables.json", 0.5);
    // The shop file stays whole, so the level tables are the one damaged input.
    copyCut("data/shop.json", 1.0);
    engine::setAssetFolder(folder);
    engine::LogCapture log;
    LoadGame();
    // Comparing addresses shows that the scene uses the built-in instance itself, not equal
    // tables.
    EXPECT_EQ(&GameScene::AuthoredTables(), &LevelTables::BuiltIn());
    EXPECT_FALSE(Level().PlacedObstacles().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error, "data/level_tables.json"), 1);
}

}  // namespace
