#include "game/scenes/LoaderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "game/flow/Preloader.h"
#include "game/flow/RemoteConfigLoader.h"

void LoaderScene::Register() {
    engine::SceneManager::registerScene(Name, [](engine::Scene&) { Build(); });
}

void LoaderScene::Build() {
    // A plain camera, so the frames while the SDK starts show the game's fog colour rather than nothing.
    engine::Camera& camera = engine::GameObject::create("LoaderCamera").addComponent<engine::Camera>();
    camera.clearColor = engine::rgb(0xDBE3F7);
    engine::GameObject& loader = engine::GameObject::create("RemoteConfigLoader");
    RemoteConfigLoader& config = loader.addComponent<RemoteConfigLoader>();
    engine::GameObject::create("Preloader").addComponent<Preloader>()._remoteConfig = &config;
}
