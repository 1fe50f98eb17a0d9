// The game scene drawn offscreen a second into a piloted run: the tube, coloured obstacles and the ball
// reach the picture in a handful of draws.

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "game/scenes/Autopilot.h"
#include "game/world/OffscreenWorldFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace engine;

using GlGameScene = OffscreenWorldTest;

TEST_F(GlGameScene, ARunningLevelShowsTubeObstaclesAndBall) {
    Settings::setInt("current_level_index", 2);
    SceneManager::loadSceneNow(SceneManagerTav::GameSceneName);
    GameObject::create("Pilot").addComponent<Autopilot>();
    ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    Game().StartGame();
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    ASSERT_EQ(Game().GameState, GameManager::GameRunState::RUNNING);

    const glm::ivec2 size = Application::drawableSize();
    Graphics::renderFrame(size.x, size.y);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(Graphics::device().readPixels(nullptr, size.x, size.y, rgba));

    // Saturated pixels (obstacles, ball) against a pale tube: a blank or grey picture has none.
    std::size_t saturated = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int hi = std::max({rgba[i], rgba[i + 1], rgba[i + 2]});
        const int lo = std::min({rgba[i], rgba[i + 1], rgba[i + 2]});
        saturated += hi - lo > 90;
    }
    EXPECT_GT(saturated, rgba.size() / 4 / 200) << "under half a percent of the picture is coloured";
    EXPECT_GT(Graphics::lastFrameStats().visibleRenderers, 15);
    EXPECT_LT(Graphics::lastFrameStats().drawCalls, 40);

    const std::string path = (std::filesystem::temp_directory_path() / "wendrix_game_scene_test.png").string();
    ASSERT_TRUE(Application::saveScreenshot(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    if (!std::getenv("WENDRIX_KEEP_SCREENSHOTS")) std::remove(path.c_str());
}

// The frame that brings the game scene in is drawn after the scene's objects started and were laid out: drawn
// as built, every screen showed at once (the revive offer's white card over half the picture) for a frame.
TEST_F(GlGameScene, ItsFirstPictureIsTheMenuNotEveryScreenAtOnce) {
    SceneManager::LoadScene(SceneManagerTav::GameSceneName);
    ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    ASSERT_EQ(SceneManager::activeScene().name(), SceneManagerTav::GameSceneName);
    const glm::ivec2 size = Application::drawableSize();
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(Graphics::device().readPixels(nullptr, size.x, size.y, rgba));
    std::size_t white = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) white += std::min({rgba[i], rgba[i + 1], rgba[i + 2]}) >= 252;
    // The menu over the tube is about 8 % pure white (the haze at the tube's end, the ball's checks).
    EXPECT_LT(white, rgba.size() / 4 / 5) << "over a fifth of the first picture is white card";
}

}  // namespace
