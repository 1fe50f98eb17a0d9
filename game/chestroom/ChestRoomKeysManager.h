#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>

namespace Pelkin::Meta::RVModules {

class ChestRoomAdapter;
class KeyCollectable;

/// One per game scene: the stored key count, whether a level gets a key, the key pickup itself, the count
/// on collection and the opening of the chest room once enough keys are held.
class ChestRoomKeysManager : public engine::Component {
public:
    /// Settings key of the keys held.
    static constexpr const char* TotalCollectedKey = "Pelkin_Total_Collected_Key";
    /// Settings key of the level whose key was collected last.
    static constexpr const char* LasCollectedKeyLevel = "Pelkin_Last_Collected_Key_Level";

    /// The chest-room panel; one copy is made when the manager is created.
    engine::Template<ChestRoomAdapter> chestRoomPanelTemplate;
    /// The key pickup placed in levels.
    engine::Template<KeyCollectable> keyTemplate;
    /// Keys that open the chest room.
    int keysNeededToOpen = 3;
    /// Raised after each collected key has been counted.
    engine::Event<> onKeyCollected;

    /// The registered manager, or the first one found in the scene (null when there is none).
    static ChestRoomKeysManager* Instance();

    /// Keys held now (stored; read and written through). A negative stored count is stored back as 0, with a warning.
    static int KeysCount();
    static void SetKeysCount(int value);
    /// Level in which the last key was collected (stored).
    static int LastCollectedKey();
    static void SetLastCollectedKey(int value);
    /// Keys held now.
    int CurrentKeys() const { return KeysCount(); }

    /// Whether level `currentLevel` offers a key.
    bool ShouldSpawnKey(int currentLevel) const;
    /// A key at the scene root when the current level offers one; null otherwise.
    KeyCollectable* TryToSpawnKey(glm::vec3 position, glm::quat rotation);
    /// Counts one key collected in `currentLevel`; stored at once.
    void ComputeKeyCollected(int currentLevel);
    /// Whether enough keys are held to open the chest room.
    bool HasEnoughKey() const;
    /// With enough keys: spends all of them and opens the chest room, which calls `onClose` when it closes.
    bool TryOpenChestRoom(std::function<void()> onClose);

protected:
    void Awake() override;

private:
    inline static engine::ObjectRef<ChestRoomKeysManager> _instance;
};

}  // namespace Pelkin::Meta::RVModules
