/*
 * Waits for the SDK's init event and then fills the static tuning records, either from the debug
 * asset or from the SDK facade. The subscription made on waking ends with the first callback or
 * with the object's destruction, whichever comes first.
 */
#include "game/flow/RemoteConfigLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void RemoteConfigLoader::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // Kept in a member because unsubscribing needs the same handler again.
    _initHandler =
        Gravlet::InitFinishedHandler([this](GravletInitCallbackResult result) { OnGravletInitFinished(result); });
    Gravlet::SubscribeOnInitFinishedEvent(_initHandler);
}

void RemoteConfigLoader::OnDestroy() {
    // A loader destroyed before the SDK finished must not be called back.
    if (_initHandler) Gravlet::UnSubscribeOnInitFinishedEvent(_initHandler);
}

void RemoteConfigLoader::OnGravletInitFinished(GravletInitCallbackResult) {
    Gravlet::UnSubscribeOnInitFinishedEvent(_initHandler);
    // Null tells OnDestroy that no subscription is left.
    _initHandler = nullptr;
    // Raised before the records are filled, but both happen within this call, so a poll from a
    // later frame finds them chosen.
    _isInitialized = true;
    if (RunningInEditor && _debugConfigData && _debugConfigData->UseDebugConfig)
        LoadDebugConfig();
    else
        LoadReleaseConfig();
}

void RemoteConfigLoader::LoadDebugConfig() {
    GameplayConfig = _debugConfigData->GameplayConfig;
    LevelConfig = _debugConfigData->LevelConfig;
    ShopConfig = _debugConfigData->ShopConfig;
    BonusLevelConfig = _debugConfigData->BonusLevelConfig;
    ChestRoomConfig = _debugConfigData->ChestRoomConfig;
}

void RemoteConfigLoader::LoadReleaseConfig() {
    // The leading colons pick the global type; inside this class the plain name means the static
    // member.
    GameplayConfig = Gravlet::GetItemOrDefault<::GameplayConfig>();
    ShopConfig = Gravlet::GetItemOrDefault<::ShopConfig>();
    BonusLevelConfig = Gravlet::GetItemOrDefault<::BonusLevelConfig>();
    ChestRoomConfig = Gravlet::GetItemOrDefault<::ChestRoomConfig>();
}

void RemoteConfigLoader::ResetRecordsForTests() {
    GameplayConfig = {};
    LevelConfig = {};
    ShopConfig = {};
    BonusLevelConfig = {};
    ChestRoomConfig = {};
    RunningInEditor = false;
}
