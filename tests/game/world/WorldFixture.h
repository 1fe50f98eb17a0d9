#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/flow/SceneManagerTav.h"
#include "game/screens/UIManager.h"
#include "game/sdkfacade/SdkTestFixture.h"
#include "game/world/CameraController.h"
#include "game/world/FXPoolManager.h"
#include "game/world/FeedbackTemplates.h"
#include "game/world/HapticManager.h"
#include "game/world/LevelManager.h"
#include "game/world/PlayerController.h"
#include "game/world/SkinObjectLibrary.h"
#include "game/world/TubeController.h"
#include "game/world/WorldTemplates.h"

#include <vector>

/// A game scene as the game builds it (ball, camera, tube, level, effects, the four screens, flow
/// controller), registered as the game scene so that a level's end reloads it, on a recording SDK with
/// its own data folder. Haptic patterns are recorded.
class WorldTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        RemoteConfigLoader::ResetRecordsForTests();
        recording = &useRecording();
        Gravlet::Initialize();
        haptics().clear();
        HapticManager::SetOutput([](engine::HapticPattern p) { haptics().push_back(p); });
        engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) { BuildScene(); });
    }
    void TearDown() override {
        HapticManager::SetOutput(nullptr);
        SkinObjectLibrary::Clear();
        RemoteConfigLoader::ResetRecordsForTests();
        SdkTest::TearDown();
    }

    static std::vector<engine::HapticPattern>& haptics() {
        static std::vector<engine::HapticPattern> patterns;
        return patterns;
    }

    /// Builds the game scene now and runs its first frame (every Start).
    void LoadGame() {
        engine::SceneManager::loadSceneNow(SceneManagerTav::GameSceneName);
        step(1, 0.f);
    }

    static void BuildScene() {
        PlayerController& player = WorldTemplates::BuildPlayer();
        WorldTemplates::BuildCamera(player);
        WorldTemplates::AssignTube(engine::GameObject::create("Tube").addComponent<TubeController>());
        WorldTemplates::AssignLevelData(engine::GameObject::create("Level").addComponent<LevelManager>());
        FeedbackTemplates::AssignEffects(engine::GameObject::create("FX").addComponent<FXPoolManager>());
        auto& ui = engine::GameObject::create("UI").addComponent<UIManager>();
        ui._menuScreen = &engine::GameObject::create("Menu", &ui.transform()).addComponent<MenuScreen>();
        ui._gameScreen = &engine::GameObject::create("Game", &ui.transform()).addComponent<GameScreen>();
        ui._winScreen = &engine::GameObject::create("Win", &ui.transform()).addComponent<WinScreen>();
        ui._failScreen = &engine::GameObject::create("Fail", &ui.transform()).addComponent<FailScreen>();
        auto& game = engine::GameObject::create("Game").addComponent<GameManager>();
        engine::GameObject& display = engine::GameObject::create("ScoreDisplay");
        display.setActive(false);
        game._playerScoreDisplay = &display;
    }

    static GameManager& Game() { return *GameManager::Instance(); }
    static LevelManager& Level() { return *LevelManager::Instance(); }
    static PlayerController& Player() { return *PlayerController::Instance(); }
    static UIManager& UI() { return *UIManager::Instance(); }

    /// Which of the four screens are shown, as "menu game win fail" flags.
    static std::vector<bool> Screens() {
        UIManager& ui = UI();
        return {ui._menuScreen->gameObject().activeSelf(), ui._gameScreen->gameObject().activeSelf(),
                ui._winScreen->gameObject().activeSelf(), ui._failScreen->gameObject().activeSelf()};
    }

    RecordingBackend* recording = nullptr;
};
