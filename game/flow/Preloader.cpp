/*
 * Requests the frame rate, then lets a routine poll the configuration loader and open the game
 * scene once it is ready.
 */
#include "game/flow/Preloader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flow/SceneManagerTav.h"

void Preloader::Start() {
    engine::Time::setTargetFrameRate(TargetFrameRate);
    // Returning here starts no routine, so the loader scene stays up.
    if (!_remoteConfig) {
        engine::Log::error("Preloader: no RemoteConfigLoader is set in the loader scene; the game cannot start");
        return;
    }
    startRoutine(WaitForConfigurationThenLoad());
}

engine::Routine Preloader::WaitForConfigurationThenLoad() {
    while (!_remoteConfig || !_remoteConfig->IsInitialized()) co_await engine::NextFrame();
    SceneManagerTav::LoadGameScene();
}
