#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/RemoteConfigLoader.h"

/// Start-up in the loader scene: fixes the frame rate, waits frame by frame until the tuning records have
/// been chosen, then loads the game scene. Without an initialised configuration it waits for ever.
class Preloader : public engine::Component {
public:
    /// Frames per second the game asks the platform for.
    static constexpr int TargetFrameRate = 60;

    /// The loader scene's remote configuration loader.
    engine::ObjectRef<RemoteConfigLoader> _remoteConfig;

protected:
    void Start() override;

private:
    engine::Routine WaitForConfigurationThenLoad();
};
