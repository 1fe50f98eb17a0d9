/*
 * Checks obstacles from single parts up to a played level. The first tests place an obstacle by
 * hand, show it by moving the ball near or by calling Show, then advance time in fixed steps and
 * read the angle, scale or cube heights reached. Others check the cube slot tables and the reports
 * to the game manager. The last fixture generates a level of one known shape and sends the ball
 * into it at a chosen angle. Expected values hang on the sum of the steps so far, so changing one
 * step shifts the checks after it.
 */
#include "engine/core/Template.h"
#include "game/world/ObstacleCircular.h"
#include "game/world/ObstacleCubes.h"
#include "game/world/ObstacleTriggerArea.h"
#include "game/world/ObstacleUtils.h"
#include "game/world/WorldFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// std::ranges::equal, which the browser build's library does not have yet.
template <typename A, typename B>
bool sameElements(const A& a, const B& b) {
    // The form with both end iterators also compares lengths, so a list that is merely the
    // beginning of the other does not count as equal.
    return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b));
}

using State = GameManager::GameRunState;

/// Obstacles made by hand in front of a ball at z = 0, outside any generated level.
class Obstacles : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WorldTemplates::BuildPlayer();
    }
    // Initialize follows at once, so no frame ever runs on an obstacle without its type, position
    // and angle. The colour is arbitrary; no test here looks at it.
    static Obstacle& Make(const engine::Template<Obstacle>& from, ObstacleType type, ObstacleAppearanceType appearance,
                          ObstacleRotationType rotation, float z, float angle) {
        Obstacle& obstacle = *engine::Instantiate(from);
        obstacle.Initialize(type, appearance, rotation, z, angle, glm::vec4(1.f, 0.f, 0.f, 1.f));
        return obstacle;
    }
    static float ContainerAngle(const Obstacle& o) { return o._container->localEulerAngles().z; }
    // Brings an angle from 0..360 to the signed form the expectations use: 270 becomes -90, while
    // 180 stays 180.
    static float Signed(float degrees) { return degrees > 180.f ? degrees - 360.f : degrees; }
};

TEST_F(Obstacles, AnObstacleShowsItselfWhenTheBallComesWithinTheAppearanceDistance) {
    const auto ring = WorldTemplates::RingObstacle();
    Obstacle& near = Make(ring, ObstacleType::CIRCULAR, {}, ObstacleRotationType::STATIONARY, 50.f, 0.f);
    Obstacle& far = Make(ring, ObstacleType::CIRCULAR, {}, ObstacleRotationType::STATIONARY, 85.f, 0.f);
    EXPECT_FALSE(static_cast<ObstacleCircular&>(near)._mesh->gameObject().activeSelf());
    // A frame of zero length lets the obstacle look at the ball's position without moving its
    // animation on, which is why the scale can be checked at its exact starting value below.
    step(1, 0.f);
    EXPECT_TRUE(near.IsVisible());
    EXPECT_FALSE(far.IsVisible());
    PlayerController::Instance()->transform().setPosition({0.f, 0.f, 4.9f});
    step(1, 0.f);
    EXPECT_FALSE(far.IsVisible());
    PlayerController::Instance()->transform().setPosition({0.f, 0.f, 5.f});
    step(1, 0.f);
    EXPECT_TRUE(far.IsVisible());
    EXPECT_TRUE(static_cast<ObstacleCircular&>(far)._mesh->gameObject().activeSelf());
    EXPECT_EQ(far._container->localScale(), glm::vec3(1.3f));
    // 0.6 s is enough for the ring to shrink from 1.3 to its normal size.
    step(6, 0.1f);
    EXPECT_NEAR(far._container->localScale().x, 1.f, 1e-4f);
}

TEST_F(Obstacles, CubesSlideOutOneAfterAnotherInTheirPattern) {
    auto& cubes = static_cast<ObstacleCubes&>(
        Make(WorldTemplates::CubesObstacle(), ObstacleType::CUBES_SIMPLE_OPPOSITE_3, ObstacleAppearanceType::CLOCKWISE,
             ObstacleRotationType::STATIONARY, 50.f, 20.f));
    ASSERT_EQ(cubes._cubeList.size(), 16u);
    step(1, 0.f);  // shown
    const auto height = [&](int slot) { return cubes._cubeList[slot]->_container->localPosition().y; };
    for (int slot = 0; slot < 16; ++slot) {
        // Two groups of three, centred on slots 4 and 12. With 16 slots around the tube, eight
        // slots apart means directly opposite.
        const bool raised = slot == 3 || slot == 4 || slot == 5 || slot == 11 || slot == 12 || slot == 13;
        EXPECT_EQ(cubes._cubeList[slot]->gameObject().activeSelf(), raised) << slot;
    }
    EXPECT_NEAR(ContainerAngle(cubes), 20.f, 1e-3f);
    // Clockwise: slot i waits (15 - i) × 0.05 s; slot 13 after 0.1 s, slot 3 after 0.6 s.
    step(2, 0.05f);
    // Slot 13's wait is just over at 0.1 s, so it still has its starting height; two more steps
    // must show it moving.
    EXPECT_EQ(height(13), -4.f);
    step(2, 0.05f);
    EXPECT_GT(height(13), -4.f);
    step(7, 0.05f);  // 0.55 s
    EXPECT_EQ(height(3), -4.f);
    step(3, 0.05f);
    EXPECT_GT(height(3), -4.f);
    // The steps now add up to 1.5 s, past the 1.35 s at which slot 3, the last of the six,
    // arrives.
    step(16, 0.05f);  // 1.35 s: slot 3 has slid its 0.75 s
    EXPECT_FLOAT_EQ(height(3), -2.5f);
    EXPECT_FLOAT_EQ(height(13), -2.5f);
    // Unlike the ring, the cubes' container keeps its scale of 1.3 after the animation.
    EXPECT_EQ(cubes._container->localScale(), glm::vec3(1.3f));
}

// Turning obstacles start 120 degrees from their angle. ONE_TIME may start on either side, so 30
// allows -90 and 150. For CONTINUOUS the side follows the angle: -40 starts above it at 80, and 0
// starts below it at -120.
TEST_F(Obstacles, EachRotationTypeStartsAwayAndTurnsToItsAngle) {
    struct Case {
        ObstacleRotationType rotation;
        float base;
        std::vector<float> starts;
        float seconds;
        float end;
    };
    const auto ring = WorldTemplates::RingObstacle();
    for (const Case& c : {Case{ObstacleRotationType::STATIONARY, 25.f, {25.f}, 0.5f, 25.f},
                          Case{ObstacleRotationType::ONE_TIME, 30.f, {-90.f, 150.f}, 1.05f, 30.f},
                          Case{ObstacleRotationType::CONTINUOUS, -40.f, {80.f}, 5.05f, -40.f},
                          Case{ObstacleRotationType::CONTINUOUS, 0.f, {-120.f}, 5.05f, 0.f}}) {
        SCOPED_TRACE(ToString(c.rotation) + " at " + std::to_string(c.base));
        Obstacle& o = Make(ring, ObstacleType::CIRCULAR, {}, c.rotation, 50.f, c.base);
        o.Show();
        const float start = Signed(ContainerAngle(o));
        EXPECT_TRUE(std::any_of(c.starts.begin(), c.starts.end(), [&](float s) {
            return std::fabs(s - start) < 1e-3f;
        })) << start;
        // Rounded up, so that a division falling slightly under a whole number cannot drop the
        // last step.
        step(static_cast<int>(std::ceil(c.seconds / 0.05f)), 0.05f);
        EXPECT_NEAR(Signed(ContainerAngle(o)), c.end, 1e-3f);
        engine::Destroy(o.gameObject());
        step(1, 0.f);
    }
}

// The given angle of 55 is dropped and the base becomes 0. The swing may begin at 80 or -80, so
// later positions are compared with the start found: 80 steps of 0.05 s are 4 s for one crossing,
// and another 4 s bring it back.
TEST_F(Obstacles, AYoyoSwingsAboutTheBottomWhateverItsAngle) {
    Obstacle& o =
        Make(WorldTemplates::RingObstacle(), ObstacleType::CIRCULAR, {}, ObstacleRotationType::YOYO, 50.f, 55.f);
    o.Show();
    EXPECT_EQ(o.AngleBase(), 0.f);
    const float start = Signed(ContainerAngle(o));
    EXPECT_NEAR(std::fabs(start), 80.f, 1e-3f);
    step(80, 0.05f);
    EXPECT_NEAR(Signed(ContainerAngle(o)), -start, 1e-2f);
    step(80, 0.05f);
    EXPECT_NEAR(Signed(ContainerAngle(o)), start, 1e-2f);
}

TEST_F(Obstacles, RandomCubePatternsNeverTurnAndBadValuesAreLogged) {
    Obstacle& random = Make(WorldTemplates::CubesObstacle(), ObstacleType::CUBES_RANDOM, {},
                            ObstacleRotationType::ONE_TIME, 50.f, 30.f);
    // ONE_TIME on a ring at 30 would start from -90 or 150; a random cube pattern ignores the
    // rotation type and stands at 30 from the start.
    random.Show();
    step(10, 0.05f);
    EXPECT_NEAR(ContainerAngle(random), 30.f, 1e-3f);

    engine::LogCapture log;
    // 9 is no known rotation type. The obstacle must still appear at its own angle, with one error
    // logged over Initialize and Show together.
    Obstacle& odd = Make(WorldTemplates::RingObstacle(), ObstacleType::CIRCULAR, {},
                         static_cast<ObstacleRotationType>(9), 50.f, 30.f);
    odd.Show();
    EXPECT_EQ(log.count(engine::LogLevel::Error, "Unknown ObstacleRotationType 9"), 1);
    EXPECT_NEAR(ContainerAngle(odd), 30.f, 1e-3f);
}

TEST_F(Obstacles, ObstacleTypesMapToTheirCubeSlots) {
    EXPECT_TRUE(
        sameElements(ObstacleUtils::ObstacleTypeToCubes(ObstacleType::CUBES_SIMPLE_OPPOSITE_1), std::vector{4, 12}));
    EXPECT_TRUE(sameElements(ObstacleUtils::ObstacleTypeToCubes(ObstacleType::CUBES_SIMPLE_OPPOSITE_6),
                             std::vector{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}));
    // Type n raises 2n cubes, from 2 for the first up to 12 for the sixth.
    for (int type = 1; type <= 6; ++type)
        EXPECT_EQ(ObstacleUtils::ObstacleTypeToCubes(static_cast<ObstacleType>(type)).size(), 2u * type);
    // Patterns are told apart by the address of their data, not by their contents. This works only
    // while the function returns views of fixed tables; lists built anew on each call would make
    // the count meaningless.
    std::set<const int*> patterns;
    for (int i = 0; i < 200; ++i) {
        const auto slots = ObstacleUtils::ObstacleTypeToCubes(ObstacleType::CUBES_RANDOM);
        ASSERT_GE(slots.size(), 4u);
        patterns.insert(slots.data());
    }
    // A pattern added to the tables changes this count. Index 28 in the next check is the last of
    // the 29.
    EXPECT_EQ(patterns.size(), 29u);
    EXPECT_TRUE(sameElements(ObstacleUtils::RandomCubesShape(28), std::vector{2, 7, 10, 14, 15}));

    engine::LogCapture log;
    EXPECT_TRUE(ObstacleUtils::ObstacleTypeToCubes(ObstacleType::CIRCULAR).empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error, "Invalid conversion of type of obstacle to cubes for CIRCULAR"), 1);
}

TEST_F(Obstacles, AnObstacleReportsOnceWhicheverVolumeFiresFirst) {
    engine::GameObject::create("UI").addComponent<UIManager>();
    GameManager& game = engine::GameObject::create("Game").addComponent<GameManager>();
    Obstacle& o =
        Make(WorldTemplates::RingObstacle(), ObstacleType::CIRCULAR, {}, ObstacleRotationType::STATIONARY, 50.f, 0.f);
    step(1, 0.f);
    game.StartGame();
    // Both reports are made by hand in the same frame. The hit comes first and stops the game, so
    // the pass after it must not count, and the obstacle's physics area is off afterwards.
    o.OnPlayerHit();
    o.OnPlayerPass();
    EXPECT_EQ(game.GameState, State::STOPPED);
    EXPECT_EQ(game.ObstaclePassed, 0);
    EXPECT_FALSE(o.PhysicAreaEnabled());
}

/// The generated level with one obstacle shape, so the ball meets a known obstacle at z = 50.
class ObstacleContact : public WorldTest {
protected:
    // The lists are cut down inside the scene callback, once BuildScene has made the level manager
    // and before LoadGame returns with the obstacles placed. Stationary rows keep the first
    // obstacle at its base angle, so ballOffset is measured from there. The 75 frames carry the
    // ball 56.25 units, past the obstacle at 50.
    void Play(const engine::Template<Obstacle>& shape, ObstacleType type, float ballOffset) {
        engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [=](engine::Scene&) {
            BuildScene();
            LevelManager& level = *engine::findFirstActive<LevelManager>();
            level._obstacleList.resize(1);
            level._obstacleList[0].Template = shape;
            level._obstacleList[0].ObstacleType = type;
            for (auto& row : level._gameplayList) row.Rotation = ObstacleRotationType::STATIONARY;
        });
        LoadGame();
        const Obstacle& first = *Level().PlacedObstacles()[0];
        Game().StartGame();
        Player().SetRotation(first.AngleBase() + ballOffset);
        step(75, 1.f / 60.f);  // 1.25 s at 45 units a second: past the first obstacle, short of the second
    }
};

// Each cube slot spans 22.5 degrees, so slot 4 lies at 90 and slot 12 at 270, which is -90. An
// offset of 67.5 is slot 3, empty in this pattern. For the ring, 25 still passes and 45 hits, so
// the edge of the opening lies between them.
TEST_F(ObstacleContact, TheBallPassesThroughTheOpeningAndDiesOnTheWall) {
    struct Case {
        const char* what;
        bool cubes;
        ObstacleType type;
        float offset;
        bool passes;
    };
    for (const Case& c : {Case{"ring opening", false, ObstacleType::CIRCULAR, 0.f, true},
                          Case{"ring opening edge", false, ObstacleType::CIRCULAR, 25.f, true},
                          Case{"ring wall", false, ObstacleType::CIRCULAR, 180.f, false},
                          Case{"ring wall beside", false, ObstacleType::CIRCULAR, 45.f, false},
                          Case{"between cubes", true, ObstacleType::CUBES_SIMPLE_OPPOSITE_1, 0.f, true},
                          Case{"on cube 4", true, ObstacleType::CUBES_SIMPLE_OPPOSITE_1, 90.f, false},
                          Case{"beside cube 4", true, ObstacleType::CUBES_SIMPLE_OPPOSITE_1, 67.5f, true},
                          Case{"on cube 12", true, ObstacleType::CUBES_SIMPLE_OPPOSITE_1, -90.f, false}}) {
        SCOPED_TRACE(c.what);
        Play(c.cubes ? WorldTemplates::CubesObstacle() : WorldTemplates::RingObstacle(), c.type, c.offset);
        // A pass needs both signs, the game still running and one obstacle counted; a hit must
        // show neither.
        EXPECT_EQ(Game().GameState == State::RUNNING, c.passes);
        EXPECT_EQ(Game().ObstaclePassed, c.passes ? 1 : 0);
    }
}

}  // namespace
