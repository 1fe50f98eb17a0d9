/*
 * Checks how the ball is steered, moved, killed, revived and dressed, and how the camera shakes.
 * Each test loads the fixture's game scene, drives it by direct calls or shop events, steps frames
 * where time matters, and reads the state left on the player, the effect pool or the camera. Tests
 * that hold the ball still set its speed to zero before the scene loads. Steering and running take
 * effect only once a game is started.
 */
#include "game/shop/data/ItemConfig.h"
#include "game/shop/data/Shop.h"
#include "game/world/WorldFixture.h"

#include <memory>

namespace {

using Pelkin::Shop::Item;
using Pelkin::Shop::ItemConfig;
using Pelkin::Shop::ItemProgress;
using Pelkin::Shop::Label;
using State = GameManager::GameRunState;

class Ball : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WorldTemplates::RegisterSkinObjects();
    }
    /// A shop item wearing `skin`, tagged `tags`.
    Item& MakeItem(std::string skin, std::vector<Label> tags) {
        auto config = std::make_unique<ItemConfig>();
        config->skinObject = std::move(skin);
        config->tags = std::move(tags);
        // The item gets its config by raw pointer. Moving the unique_ptr into configs below leaves
        // the config itself in place, so the pointer stays valid.
        items.push_back(std::make_unique<Item>(config.get(), std::make_shared<ItemProgress>()));
        configs.push_back(std::move(config));
        // Items are held by pointer, so this reference survives later growth of the vector.
        return *items.back();
    }
    // Declared before items, hence destroyed after them: no item outlives its config.
    std::vector<std::unique_ptr<ItemConfig>> configs;
    std::vector<std::unique_ptr<Item>> items;
};

TEST_F(Ball, SwipesTurnTheBallOnlyWhileRunning) {
    RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed = 0.f;
    LoadGame();
    Player().OnControlSwipe(100.f);
    EXPECT_EQ(Player().Angle(), 0.f);
    Game().StartGame();
    Player().OnControlSwipe(100.f);
    Player().OnControlSwipe(-25.f);
    // (100 - 25) x 0.38 degrees = 28.5. The swipe made before StartGame left no trace; with it the
    // angle would be 66.5.
    EXPECT_NEAR(Player().Angle(), 28.5f, 1e-4f);
    EXPECT_NEAR(Player()._rotationAxis->localEulerAngles().z, 28.5f, 1e-3f);
    Player().OnControlSwipe(1000.f);  // no limit: more than a whole turn
    EXPECT_NEAR(Player().Angle(), 408.5f, 1e-3f);
    Game().ObstacleHit();
    // After the hit the run is over, so this swipe must not add its 38 degrees.
    Player().OnControlSwipe(100.f);
    EXPECT_NEAR(Player().Angle(), 408.5f, 1e-3f);
}

TEST_F(Ball, TheBallRunsOnlyWhileTheGameRuns) {
    LoadGame();
    step(10);
    EXPECT_EQ(Player().PositionInLevel(), 0.f);
    EXPECT_FALSE(Player()._ballRotator->Rotate);
    Game().StartGame();
    step(10);  // 1 s
    EXPECT_NEAR(Player().PositionInLevel(), 45.f, 1e-3f);
    EXPECT_TRUE(Player()._ballRotator->Rotate);
    // The moving object stays on the tube's axis. The ball's own place on the wall is Position(),
    // which the revive test finds more than 3 below it.
    EXPECT_EQ(Player().transform().position().x, 0.f);
    EXPECT_EQ(Player().transform().position().y, 0.f);
}

TEST_F(Ball, DeathBreaksTheBallAndReviveBringsItBackAtTheStartAngle) {
    RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed = 0.f;
    LoadGame();
    Game().StartGame();
    Player().SetRotation(137.f);
    Player().Kill(true);
    // Kill(true) leaves the ball visible and plays no death effect; Kill(false) hides it and plays
    // one.
    EXPECT_TRUE(Player()._visualParent->gameObject().activeSelf());
    EXPECT_EQ(FXPoolManager::Instance()->PlayingDeathFXCount(), 0u);
    Player().Kill(false);
    EXPECT_FALSE(Player()._visualParent->gameObject().activeSelf());
    EXPECT_EQ(FXPoolManager::Instance()->PlayingDeathFXCount(), 1u);
    Player().Revive();
    EXPECT_TRUE(Player()._visualParent->gameObject().activeSelf());
    EXPECT_EQ(Player().Angle(), 0.f);
    EXPECT_TRUE(Player().reviveFX->isPlaying());
    // At angle 0 the ball lies on the bottom of the tube.
    EXPECT_NEAR(Player().Position().x, 0.f, 1e-4f);
    EXPECT_LT(Player().Position().y, -3.f);
}

TEST_F(Ball, ShopSelectionsRedressTheBallOrTheTrailByTheFirstMatchingTag) {
    LoadGame();
    ASSERT_TRUE(Player()._visualBall);
    EXPECT_EQ(Player()._visualBall->name(), "ball_classic");
    // No trail owned, none worn: each trail is sold, so a default one would be some item's look.
    EXPECT_FALSE(Player()._visualTrail);
    EXPECT_FALSE(Player().trailFX);
    EXPECT_EQ(engine::countAll<engine::TrailRenderer>(), 0);

    Pelkin::Shop::Shop::selectionChanged.raise(&MakeItem("trail_neon", {Label::Common, Label::Trail}), true);
    step(1, 0.f);
    EXPECT_EQ(Player()._visualTrail->name(), "trail_neon");
    EXPECT_EQ(Player()._visualBall->name(), "ball_classic");
    EXPECT_TRUE(Player().trailFX);

    // Neither event may change the ball: the first item has no Ball or Trail tag, the second is
    // raised with false.
    Pelkin::Shop::Shop::selectionChanged.raise(&MakeItem("ball_gold", {Label::Common}), true);
    Pelkin::Shop::Shop::selectionChanged.raise(&MakeItem("ball_gold", {Label::Ball}), false);
    EXPECT_EQ(Player()._visualBall->name(), "ball_classic");

    // Rare is passed over and Ball matches before Trail, so the ball changes and the neon trail
    // stays.
    Pelkin::Shop::Shop::selectionChanged.raise(&MakeItem("ball_gold", {Label::Rare, Label::Ball, Label::Trail}), true);
    step(1, 0.f);
    EXPECT_EQ(Player()._visualBall->name(), "ball_gold");
    EXPECT_EQ(Player()._visualTrail->name(), "trail_neon");
    EXPECT_EQ(Player()._ballMeshRenderer->sharedMaterial()->name, "ball_gold");
    EXPECT_EQ(engine::countAll<engine::TrailRenderer>(), 1);
}

TEST_F(Ball, ATrailWithoutATrailComponentIsLoggedAndTheGameGoesOn) {
    LoadGame();
    engine::LogCapture log;
    // A ball skin worn as a trail has no trail renderer: one error is logged and trailFX stays
    // empty.
    Player().UpdateSkinTrail(&MakeItem("ball_mint", {Label::Trail}));
    EXPECT_EQ(log.count(engine::LogLevel::Error, "trail component of the ball was not found"), 1);
    EXPECT_FALSE(Player().trailFX);
    Player().UpdateSkinBall(&MakeItem("no_such_skin", {Label::Ball}));
    EXPECT_EQ(log.count(engine::LogLevel::Error, "no_such_skin"), 1);
    Game().StartGame();
    step(5);
    EXPECT_GT(Player().PositionInLevel(), 0.f);
}

TEST_F(Ball, TheCameraShakesOnDeathAndSettlesBack) {
    RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed = 0.f;
    LoadGame();
    engine::Transform& camera = CameraController::Instance()->Camera->transform();
    const glm::vec3 rest = camera.localPosition();
    CameraController::Instance()->ShakeImpact();
    step(2, 0.05f);
    EXPECT_NE(camera.localPosition(), rest);
    // 0.1 s plus 0.3 s: by 0.4 s the shake has ended and the camera is exactly at rest again.
    step(6, 0.05f);
    EXPECT_FALSE(CameraController::Instance()->ImpactShakeTween().isActive());
    EXPECT_EQ(camera.localPosition(), rest);

    // A shake while one runs replaces it.
    CameraController::Instance()->ShakeImpact();
    step(2, 0.05f);
    // Kept as a copy, so the check below asks about the first shake and not its replacement.
    const engine::Tween first = CameraController::Instance()->ImpactShakeTween();
    CameraController::Instance()->ShakeImpact();
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(CameraController::Instance()->ImpactShakeTween().isActive());
}

}  // namespace
