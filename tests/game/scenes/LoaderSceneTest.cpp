/*
 * Holds back the SDK's start-up and checks that the loader scene gives way to the game scene and
 * its menu after the SDK has answered.
 */
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/world/SkinObjectLibrary.h"
#include "game/world/WorldFixture.h"

namespace {

class LoaderStartup : public SdkTest {
protected:
    void TearDown() override {
        // Static state outlives a scene, so both stores are emptied before the base teardown.
        SkinObjectLibrary::Clear();
        RemoteConfigLoader::ResetRecordsForTests();
        SdkTest::TearDown();
    }
};

TEST_F(LoaderStartup, TheLoaderWaitsForTheSdkThenOpensTheGameOnItsMenu) {
    RecordingBackend& sdk = useRecording(false);
    Gravlet::Initialize();
    LoaderScene::Register();
    GameScene::Register();
    engine::SceneManager::loadSceneNow(LoaderScene::Name);
    // Staying put for thirty frames is meaningful because three suffice once the SDK is ready.
    step(30);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), LoaderScene::Name) << "no configuration yet";
    EXPECT_EQ(UIManager::Instance(), nullptr);

    sdk.FinishInit();
    step(3);
    ASSERT_EQ(engine::SceneManager::activeScene().name(), SceneManagerTav::GameSceneName);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_TRUE(UIManager::Instance()->_menuScreen->gameObject().activeSelf());
    EXPECT_EQ(GameManager::Instance()->GameState, GameManager::GameRunState::MENU);
}

}  // namespace
