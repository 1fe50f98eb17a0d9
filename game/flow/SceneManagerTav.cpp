/*
 * Requests the scene by the same name constant that GameScene::Register registers it under.
 */
#include "game/flow/SceneManagerTav.h"

#include "engine/core/SceneManager.h"

void SceneManagerTav::LoadGameScene() { engine::SceneManager::LoadScene(GameSceneName); }
