// The level's score over the ball after a passed obstacle: the figure, where it stands wherever the ball is on
// the wall, a new score while it is up, and how it fades and switches off.

#include "engine/render/Camera.h"
#include "game/flow/ScoreManager.h"
#include "game/world/PlayerScoreDisplay.h"
#include "game/world/WorldFixture.h"

#include <glm/gtx/norm.hpp>

namespace {

class ScoreDisplay : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed = 0.f;  // the ball turns but stays put
        LoadGame();
        Game().StartGame();
    }
    static PlayerScoreDisplay& Display() { return *Game()._playerScoreDisplay->getComponent<PlayerScoreDisplay>(); }
    /// The figure's offset from the ball.
    static glm::vec3 Offset() { return Display().transform().position() - Player().Position(); }
};

TEST_F(ScoreDisplay, ShowsTheLevelScoreOverTheBallWhereverTheBallIsOnTheWall) {
    ScoreManager::InLevelGain = 11;
    Game().PassObstacle();
    PlayerScoreDisplay& display = Display();
    ASSERT_TRUE(display.gameObject().activeSelf());
    EXPECT_EQ(display.Text->text(), "12");
    EXPECT_TRUE(display.Text->billboard);
    EXPECT_EQ(display.Text->glyphs().size(), 2u);

    for (const float angle : {0.f, 90.f, 180.f}) {
        SCOPED_TRACE(angle);
        Player().SetRotation(angle);
        Game().PassObstacle();
        step(3, 1.f / 60.f);
        // Over the ball along the camera's up, which points from the ball towards the tube's axis: on top of
        // the tube the figure stands inside it, not in the wall.
        const glm::vec3 up = engine::Camera::main()->transform().up();
        const glm::vec3 offset = Offset();
        EXPECT_GT(glm::dot(offset, up), display.Lift);
        EXPECT_LT(glm::length2(glm::cross(offset, up)), 1e-6f);
        const glm::vec3 at = display.transform().position();
        EXPECT_LT(glm::length(glm::vec2(at)), WorldTemplates::TubeRadius - 0.4f);
    }
    EXPECT_EQ(display.Text->text(), "15") << "each pass while it is up shows the new score";
}

TEST_F(ScoreDisplay, RisesFadesAndSwitchesOffAfterItsTime) {
    Game().PassObstacle();
    PlayerScoreDisplay& display = Display();
    step(1, 1.f / 60.f);
    const float lowStart = glm::length(Offset());
    const int frames = static_cast<int>(display.Seconds * 60.f);
    step(frames / 2, 1.f / 60.f);
    EXPECT_GT(glm::length(Offset()), lowStart + display.Rise * 0.3f) << "rising";
    EXPECT_EQ(display.Text->alpha, 1.f) << "fully seen for the first half";
    step(frames / 2 - 3, 1.f / 60.f);
    EXPECT_GT(display.Text->alpha, 0.f);
    EXPECT_LT(display.Text->alpha, 0.3f) << "fading at the end";
    step(4, 1.f / 60.f);
    EXPECT_FALSE(display.gameObject().activeSelf());

    // Shown again for the next obstacle: full alpha, popping in from below its size.
    Game().PassObstacle();
    EXPECT_TRUE(display.gameObject().activeSelf());
    EXPECT_EQ(display.Text->alpha, 1.f);
    EXPECT_LT(display.transform().localScale().x, 0.7f);
    EXPECT_EQ(display.Text->text(), "2");
}

}  // namespace
