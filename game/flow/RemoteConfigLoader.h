#pragma once

#include "engine/core/Component.h"
#include "game/flow/TuningRecords.h"
#include "game/sdkfacade/Gravlet.h"

#include <memory>

/// Chooses the tuning records once per run, when the SDK has finished initialising, and holds them as static
/// values that every part of the game reads (and never copies). Lives on the loader scene's object, which
/// survives scene loads; before initialisation the built-in defaults are in force.
class RemoteConfigLoader : public engine::Component {
public:
    /// The records in force; read them each time a value is needed.
    static inline ::GameplayConfig GameplayConfig{};
    static inline ::LevelConfig LevelConfig{};
    static inline ::ShopConfig ShopConfig{};
    static inline ::BonusLevelConfig BonusLevelConfig{};
    static inline ::ChestRoomConfig ChestRoomConfig{};

    /// Whether the game runs inside the authoring tools, where the debug asset may replace the records.
    /// False in every build of the game; development tools and tests set it.
    static inline bool RunningInEditor = false;

    /// Development values set in the loader scene (optional).
    std::shared_ptr<const DebugRemoteConfigData> _debugConfigData;

    /// True once the SDK has initialised and the records have been chosen; polled by the preloader.
    bool IsInitialized() const { return _isInitialized; }

    /// The facade's init-finished handler: runs once, then chooses the records within the same call.
    void OnGravletInitFinished(GravletInitCallbackResult result);
    /// All five records from the debug asset.
    void LoadDebugConfig();
    /// Four records from the remote configuration; the level layout always keeps its built-in defaults.
    void LoadReleaseConfig();

    /// Every record back to its default (tests; a real run chooses once).
    static void ResetRecordsForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isInitialized = false;
    Gravlet::InitFinishedHandler _initHandler;
};
