// Shipped assets through SDL's file layer: found next to the program, and a missing or cut-short one is named
// in the error and never half used.

#include "EngineTest.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

class AssetReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shipped = AssetFolder();
        std::string pattern = (fs::temp_directory_path() / "wendrix-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::create_directories(folder + "/fonts");
        fs::create_directories(folder + "/data/folder.json");
    }
    void TearDown() override {
        setAssetFolder(shipped);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        EngineTest::TearDown();
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    static std::string fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string shipped, folder;
};

TEST_F(AssetReaderTest, TheBuildPutsTheShippedAssetsNextToTheProgram) {
    // Byte for byte, binary fonts included: a reader that stopped at a zero byte or translated line ends would
    // break the font but not the JSON.
    for (const char* name : {"data/shop.json", "data/level_tables.json", "fonts/Inter-Bold.otf"}) {
        const AssetBytes asset = readAsset(name);
        ASSERT_TRUE(asset.ok()) << asset.error;
        EXPECT_EQ(asset.bytes, fileBytes(shipped + "/" + name)) << name;
        EXPECT_FALSE(asset.bytes.empty()) << name;
    }
    EXPECT_EQ(fs::path(AssetFolder()).filename(), "assets");
}

TEST_F(AssetReaderTest, NamesAreReadFromTheAssetFolderAndAbsolutePathsAsTheyAre) {
    write("data/tables.json", std::string("{\"a\":\0\x01\xff}", 10));
    setAssetFolder(folder);
    const AssetBytes relative = readAsset("data/tables.json");
    ASSERT_TRUE(relative.ok()) << relative.error;
    EXPECT_EQ(relative.bytes, std::string("{\"a\":\0\x01\xff}", 10));
    setAssetFolder(shipped);
    const AssetBytes absolute = readAsset(folder + "/data/tables.json");
    ASSERT_TRUE(absolute.ok()) << absolute.error;
    EXPECT_EQ(absolute.bytes, relative.bytes);
    write("data/empty.json", "");
    setAssetFolder(folder);
    const AssetBytes empty = readAsset("data/empty.json");
    EXPECT_TRUE(empty.ok()) << "an empty file is read as empty; its reader says what that means";
    EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(AssetReaderTest, AnAssetThatCannotBeHadIsNamedWithWhereItWasLookedFor) {
    setAssetFolder(folder);
    for (const char* name : {"data/missing.json", "missing/inner.json", "data/folder.json"}) {
        const AssetBytes asset = readAsset(name);
        EXPECT_FALSE(asset.ok()) << name;
        EXPECT_TRUE(asset.bytes.empty()) << name;
        EXPECT_NE(asset.error.find(std::string("\"") + name + "\""), std::string::npos) << asset.error;
        EXPECT_NE(asset.error.find(folder + "/" + name), std::string::npos) << asset.error;
    }
}

TEST_F(AssetReaderTest, AFontThatIsMissingOrCutShortGivesNoFontAndANamedError) {
    const std::string font = fileBytes(shipped + "/fonts/Inter-Bold.otf");
    ASSERT_GT(font.size(), 4096u) << "the UI font is not in the build's assets (fonts-inter missing)";
    write("fonts/Half.otf", font.substr(0, font.size() / 2));
    write("fonts/Head.otf", font.substr(0, 2048));
    write("fonts/Noise.ttf", std::string(5000, '\x5a'));
    setAssetFolder(folder);
    for (const char* name : {"Missing", "Half", "Head", "Noise"}) {
        LogCapture log;
        FontPtr loaded = Font::load(name);
        // A font cut anywhere must either be refused or still give glyphs without reading past its bytes.
        if (loaded) {
            for (char32_t c = U'A'; c <= U'Z'; ++c) (void)loaded->glyph(c);
            ADD_FAILURE() << name << " loaded from a damaged file";
            continue;
        }
        EXPECT_EQ(log.count(LogLevel::Error, std::string("Font \"") + name + "\""), 1) << name;
        if (std::string(name) == "Missing") {
            EXPECT_EQ(log.count(LogLevel::Error, "fonts/Missing.otf"), 1) << "the asset looked for is named";
        }
    }
    // Every label asks for its font: a missing one is told once, not once per label.
    LogCapture log;
    EXPECT_EQ(Font::load("Missing"), nullptr);
    EXPECT_EQ(Font::load("Half"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
