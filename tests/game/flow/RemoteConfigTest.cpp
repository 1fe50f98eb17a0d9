/*
 * Checks where the game's settings records come from and when they are chosen. A recording SDK
 * backend is handed a remote configuration, a loader is created, and FinishInit then makes the
 * loader fill the static records, from the remote values or from a debug asset. Until that moment
 * the defaults apply. The last test adds the preloader, which waits for the loader before it opens
 * the game scene. The records are static and outlive both loader and scene, so they are reset
 * around each test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/Preloader.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/flow/SceneManagerTav.h"
#include "game/sdkfacade/SdkTestFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// Every record changed from its default, so that each one shows whether it was taken.
nlohmann::ordered_json everyRecordChanged() {
    return nlohmann::ordered_json::parse(R"({
        "GameplayConfig": {"PlayerMoveSpeed": 60.5, "CoinProbabilityBeforeObstacle": 1, "ObstacleAppearanceDistance": 120},
        "LevelConfig": {"NumberObstacleMin": 3, "NumberObstacleMax": 4, "DistanceBetweenObstacles": 10},
        "ShopConfig": {"IsEnabled": false, "UnlockTrailEveryXLevel": 2},
        "BonusLevelConfig": {"IsEnabled": false, "BonusEveryXLevel": 3, "BonusLevelSize": 7},
        "ChestRoomConfig": {"IsEnabled": false}
    })");
}

// Registers empty scenes, so that loading one changes the active scene and clears objects without
// building a game.
class RemoteConfig : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        RemoteConfigLoader::ResetRecordsForTests();
        engine::SceneManager::registerScene("Loader", [](engine::Scene&) {});
        engine::SceneManager::registerScene("Game", [](engine::Scene&) {});
        engine::SceneManager::loadSceneNow("Loader");
    }
    void TearDown() override {
        SdkTest::TearDown();
        // Resets the records once more after the test, or its values would leak into tests that
        // expect the defaults.
        RemoteConfigLoader::ResetRecordsForTests();
    }

    RemoteConfigLoader& createLoader() {
        return GameObject::create("RemoteConfigLoader").addComponent<RemoteConfigLoader>();
    }
};

TEST_F(RemoteConfig, DefaultsAreInForceUntilTheSdkHasInitialised) {
    // With false, the SDK start does not complete on its own, so a test decides through FinishInit
    // when the configuration is chosen.
    RecordingBackend& backend = useRecording(/*finishInitOnStart=*/false);
    backend.SetRemoteConfig(everyRecordChanged());
    RemoteConfigLoader& loader = createLoader();
    // Frames alone must not trigger the choice, even though the remote values are already
    // available in the backend.
    step(3);

    EXPECT_FALSE(loader.IsInitialized());
    EXPECT_EQ(RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed, 45.f);
    EXPECT_EQ(RemoteConfigLoader::LevelConfig.NumberObstacleMax, 32);
    EXPECT_TRUE(RemoteConfigLoader::ShopConfig.IsEnabled);
    EXPECT_EQ(RemoteConfigLoader::BonusLevelConfig.BonusEveryXLevel, 5);
    EXPECT_TRUE(RemoteConfigLoader::ChestRoomConfig.IsEnabled);
}

TEST_F(RemoteConfig, ReleaseStartTakesFourRemoteRecordsAndNeverTheLevelLayout) {
    RecordingBackend& backend = useRecording(/*finishInitOnStart=*/false);
    backend.SetRemoteConfig(everyRecordChanged());
    RemoteConfigLoader& loader = createLoader();
    step();
    backend.FinishInit();

    EXPECT_TRUE(loader.IsInitialized());
    EXPECT_EQ(RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed, 60.5f);
    // The JSON holds the whole number 1 here, which is accepted for a float field.
    EXPECT_EQ(RemoteConfigLoader::GameplayConfig.CoinProbabilityBeforeObstacle, 1.f);
    EXPECT_FALSE(RemoteConfigLoader::ShopConfig.IsEnabled);
    EXPECT_EQ(RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel, 2);
    EXPECT_EQ(RemoteConfigLoader::BonusLevelConfig.BonusLevelSize, 7);
    EXPECT_FALSE(RemoteConfigLoader::ChestRoomConfig.IsEnabled);
    // The remote data offers 3, 4 and 10 for these three fields, so the defaults 27, 32 and 35
    // show that the record was left alone.
    EXPECT_EQ(RemoteConfigLoader::LevelConfig.NumberObstacleMin, 27);
    EXPECT_EQ(RemoteConfigLoader::LevelConfig.NumberObstacleMax, 32);
    EXPECT_EQ(RemoteConfigLoader::LevelConfig.DistanceBetweenObstacles, 35);

    // Chosen once per run: the loader survives the game scene's loads and does not choose again.
    RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel = 9;
    const engine::ObjectRef<RemoteConfigLoader> kept(&loader);
    engine::SceneManager::loadSceneNow("Game");
    // A repeated end of the SDK start reaches a loader that has already chosen, and must change
    // nothing.
    backend.FinishInit();
    step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel, 9);
}

TEST_F(RemoteConfig, TheDebugAssetServesOnlyInTheAuthoringToolsAndWhenSwitchedOn) {
    struct Case {
        bool inEditor;
        bool useDebugConfig;
        bool debugTaken;
    };
    // Both switches have to be on. With either one off the remote values are taken, even though a
    // debug asset is attached.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "in editor " << c.inEditor << ", use debug " << c.useDebugConfig);
        // The debug case sets NumberObstacleMin to 5, and the remote path does not write the level
        // record, so without a reset the 5 would still be there in the next case.
        RemoteConfigLoader::ResetRecordsForTests();
        RemoteConfigLoader::RunningInEditor = c.inEditor;
        RecordingBackend& backend = useRecording(/*finishInitOnStart=*/false);
        backend.SetRemoteConfig(everyRecordChanged());
        auto debug = std::make_shared<DebugRemoteConfigData>();
        debug->UseDebugConfig = c.useDebugConfig;
        debug->GameplayConfig.PlayerMoveSpeed = 12.f;
        debug->LevelConfig.NumberObstacleMin = 5;
        RemoteConfigLoader& loader = createLoader();
        // The asset is attached after the loader is created but before FinishInit, which is when
        // the loader looks at it.
        loader._debugConfigData = debug;
        backend.FinishInit();

        EXPECT_TRUE(loader.IsInitialized());
        EXPECT_EQ(RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed, c.debugTaken ? 12.f : 60.5f);
        EXPECT_EQ(RemoteConfigLoader::LevelConfig.NumberObstacleMin, c.debugTaken ? 5 : 27);
        // The debug asset leaves the shop at its default, which is on, while the remote record
        // switches it off. The flag therefore tells which source was used.
        EXPECT_EQ(RemoteConfigLoader::ShopConfig.IsEnabled, c.debugTaken);
        // The loader survives scene loads, so it is removed by hand before the next case creates
        // its own.
        engine::Destroy(loader.gameObject());
        step();
    }
}

TEST_F(RemoteConfig, ATrailStepCountThatCannotDivideKeepsItsDefaultWithAWarning) {
    // Values are judged field by field. A step count of 0 is refused because it can't serve as a
    // divisor, and a text is refused where a speed is expected, but IsEnabled from the same shop
    // record is still taken.
    RecordingBackend& backend = useRecording(/*finishInitOnStart=*/false);
    backend.SetRemoteConfig(nlohmann::ordered_json::parse(
        R"({"ShopConfig": {"IsEnabled": false, "UnlockTrailEveryXLevel": 0}, "GameplayConfig": {"PlayerMoveSpeed": "fast"}})"));
    createLoader();
    // The capture starts before FinishInit, because the warnings are written while the records are
    // being filled.
    engine::LogCapture log;
    backend.FinishInit();

    EXPECT_EQ(RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel, 5);
    EXPECT_FALSE(RemoteConfigLoader::ShopConfig.IsEnabled);
    EXPECT_EQ(RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed, 45.f);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "ShopConfig.UnlockTrailEveryXLevel"), 1);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "GameplayConfig.PlayerMoveSpeed"), 1);
}

}  // namespace

namespace {

// Reuses the configuration fixture under a suite name of its own.
class Startup : public RemoteConfig {};

TEST_F(Startup, TheGameSceneLoadsOnlyOnceTheConfigurationIsChosen) {
    int gameSceneBuilds = 0;
    // Registers a builder that only counts, so the test sees how often the game scene is built and
    // not just that it is active.
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [&](engine::Scene&) { ++gameSceneBuilds; });
    RecordingBackend& backend = useRecording(/*finishInitOnStart=*/false);
    GameObject& loaderObject = GameObject::create("Loader");
    RemoteConfigLoader& loader = loaderObject.addComponent<RemoteConfigLoader>();
    // The preloader watches the loader through this link, which is set before the first frame
    // runs.
    loaderObject.addComponent<Preloader>()._remoteConfig = &loader;
    // Starts from another frame rate, so that the check below shows the preloader setting its own.
    engine::Time::setTargetFrameRate(30);

    // Twenty frames without a finished SDK start must leave the loader scene active, since the
    // game scene would otherwise be built from default records.
    step(20);
    EXPECT_EQ(engine::Time::targetFrameRate(), Preloader::TargetFrameRate);
    EXPECT_EQ(gameSceneBuilds, 0);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "Loader");

    backend.FinishInit();
    // Two frames leave room for the preloader to notice the choice and for the scene change to
    // take place. The count of 1 also rules out a second load.
    step(2);
    EXPECT_EQ(gameSceneBuilds, 1);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), SceneManagerTav::GameSceneName);
}

}  // namespace
