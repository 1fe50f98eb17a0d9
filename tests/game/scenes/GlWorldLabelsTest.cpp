// The world's text drawn offscreen in a piloted run at 540 × 960: the finish gates' multipliers as the camera
// comes up to them, and the level's score popping up above the ball after an obstacle.

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "game/flow/ScoreManager.h"
#include "game/scenes/Autopilot.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/OffscreenWorldFixture.h"
#include "game/world/PlayerScoreDisplay.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

class GlWorldLabels : public OffscreenWorldTest {
protected:
    void SetUp() override {
        OffscreenWorldTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!Font::load("Inter-Black")) GTEST_SKIP() << "the UI font is not in the build's assets";
        ASSERT_EQ(Application::drawableSize(), glm::ivec2(kWidth, kHeight));
        Settings::setInt("current_level_index", 2);
        LoadGame();
        GameObject::create("Pilot").addComponent<Autopilot>();
        Game().StartGame();
    }

    /// Runs the level (logic only, no drawing) until `done`, at most `limit` frames.
    template <typename Done>
    void runUntil(Done done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) step(1, 1.f / 60.f);
        ASSERT_TRUE(done());
        ASSERT_EQ(Game().GameState, GameManager::GameRunState::RUNNING);
    }

    /// Draws the frame, keeps it as `name` in the temporary folder when asked to, and returns it (rows bottom up).
    static std::vector<std::uint8_t> picture(const char* name) {
        Graphics::renderFrame(kWidth, kHeight);
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(Graphics::device().readPixels(nullptr, kWidth, kHeight, rgba));
        if (std::getenv("WENDRIX_KEEP_SCREENSHOTS")) {
            const std::string path = (std::filesystem::temp_directory_path() / name).string();
            EXPECT_TRUE(Graphics::writePng(path, kWidth, kHeight, rgba));
        }
        return rgba;
    }

    /// Screen rectangle (x0, y0, x1, y1, y up) of a billboard's text block as the main camera sees it.
    static glm::ivec4 screenRect(WorldText& text) {
        const Camera& camera = *Camera::main();
        const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
        const glm::vec3 origin = text.transform().position();
        const float scale = text.transform().lossyScale().x;
        const glm::vec2 lo = text.blockMin() * scale, hi = text.blockMax() * scale;
        const glm::vec3 a = camera.worldToScreenPoint(origin + right * lo.x + up * lo.y, kWidth, kHeight);
        const glm::vec3 b = camera.worldToScreenPoint(origin + right * hi.x + up * hi.y, kWidth, kHeight);
        return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
    }

    template <typename Test>
    static int count(const std::vector<std::uint8_t>& rgba, glm::ivec4 r, Test test) {
        int n = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.w, kHeight); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.z, kWidth); ++x)
                n += test(&rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4]);
        return n;
    }
    static bool white(const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }

    bool started = false;
};

TEST_F(GlWorldLabels, TheFinishGatesShowTheirMultipliersToTheApproachingBall) {
    std::vector<FinishLineMultiplier*> gates;
    Level().PlacedFinish()->gameObject().getComponentsInChildren(gates);
    ASSERT_EQ(gates.size(), 4u);
    const float first = gates[0]->transform().position().z;
    for (const float before : {24.f, 6.f}) {
        SCOPED_TRACE(before);
        runUntil([&] { return Player().PositionInLevel() >= first - before; });
        const std::vector<std::uint8_t> rgba =
            picture(before > 10.f ? "wendrix_finish_gates_test.png" : "wendrix_finish_gates_near_test.png");
        // The next gate's label reads large and white; the ones behind it show through its glass, tinted.
        WorldText& next = *gates[0]->_multiplierText;
        const glm::ivec4 r = screenRect(next);
        EXPECT_GT(r.w - r.y, before > 10.f ? 30 : 80) << "pixels from the block's top to its bottom";
        EXPECT_GT(count(rgba, r, white), (r.z - r.x) * (r.w - r.y) / 12) << "white figures on the panel";
        EXPECT_GE(Graphics::lastFrameStats().glyphs, 8) << "x and a figure on each of the four gates";
    }
}

TEST_F(GlWorldLabels, TheLevelScoreRisesAboveTheBallAfterAnObstacle) {
    runUntil([&] { return Game().ObstaclePassed >= 2; });
    for (int i = 0; i < 8; ++i) step(1, 1.f / 60.f);
    auto& display = *Game()._playerScoreDisplay->getComponent<PlayerScoreDisplay>();
    ASSERT_TRUE(display.gameObject().activeSelf());
    EXPECT_EQ(display.Text->text(), std::to_string(ScoreManager::InLevelGain));
    const std::vector<std::uint8_t> rgba = picture("wendrix_score_display_test.png");

    const glm::ivec4 r = screenRect(*display.Text);
    const glm::vec3 ball = Camera::main()->worldToScreenPoint(Player().Position(), kWidth, kHeight);
    EXPECT_GT(r.y, ball.y) << "above the ball on screen";
    EXPECT_GT(r.w - r.y, 30) << "a figure a player reads at a glance";
    const int gold = count(rgba, r, [](const std::uint8_t* p) { return p[0] > 220 && p[1] > 170 && p[2] < 140; });
    const int dark = count(rgba, r, [](const std::uint8_t* p) { return p[0] < 90 && p[1] < 70 && p[2] < 50; });
    EXPECT_GT(gold, 150);
    EXPECT_GT(dark, gold / 5) << "a dark rim around the gold";
}

}  // namespace
