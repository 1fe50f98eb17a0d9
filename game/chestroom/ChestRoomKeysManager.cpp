#include "game/chestroom/ChestRoomKeysManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "game/chestroom/ChestRoomAdapter.h"
#include "game/chestroom/KeyCollectable.h"

namespace Pelkin::Meta::RVModules {

ChestRoomKeysManager* ChestRoomKeysManager::Instance() {
    if (ChestRoomKeysManager* registered = _instance.get()) return registered;
    _instance = engine::findFirstActive<ChestRoomKeysManager>();
    return _instance.get();
}

int ChestRoomKeysManager::KeysCount() {
    const int stored = engine::Settings::getInt(TotalCollectedKey, 0);
    if (stored >= 0) return stored;
    // Stored back as 0 so the game and the store agree, and the warning comes once rather than on every read.
    engine::Log::warning("ChestRoomKeysManager: stored \"{}\" is {}, but keys cannot be negative; using 0",
                         TotalCollectedKey, stored);
    SetKeysCount(0);
    return 0;
}
void ChestRoomKeysManager::SetKeysCount(int value) { engine::Settings::setInt(TotalCollectedKey, value); }
int ChestRoomKeysManager::LastCollectedKey() { return engine::Settings::getInt(LasCollectedKeyLevel, 0); }
void ChestRoomKeysManager::SetLastCollectedKey(int value) { engine::Settings::setInt(LasCollectedKeyLevel, value); }

void ChestRoomKeysManager::Awake() {
    if (ChestRoomKeysManager* registered = _instance.get(); registered && registered != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    // The panel keeps only its first copy, so this is a no-op after the first scene of the run.
    if (chestRoomPanelTemplate) engine::Instantiate(chestRoomPanelTemplate);
}

bool ChestRoomKeysManager::ShouldSpawnKey(int currentLevel) const {
    if (!ChestRoomAdapter::IsInAB()) return false;
    if (currentLevel < 3) return false;
    if (KeysCount() >= keysNeededToOpen) return false;
    return LastCollectedKey() < currentLevel;
}

KeyCollectable* ChestRoomKeysManager::TryToSpawnKey(glm::vec3 position, glm::quat rotation) {
    if (!ShouldSpawnKey(ChestRoomAdapter::GetCurrentLevel())) return nullptr;
    KeyCollectable* key = engine::Instantiate(keyTemplate);
    if (!key) return nullptr;
    key->transform().setPosition(position);
    key->transform().setRotation(rotation);
    return key;
}

void ChestRoomKeysManager::ComputeKeyCollected(int currentLevel) {
    SetLastCollectedKey(currentLevel);
    SetKeysCount(KeysCount() + 1);
    onKeyCollected.raise();
}

bool ChestRoomKeysManager::HasEnoughKey() const { return KeysCount() >= keysNeededToOpen; }

bool ChestRoomKeysManager::TryOpenChestRoom(std::function<void()> onClose) {
    if (KeysCount() < keysNeededToOpen) return false;
    ChestRoomAdapter* panel = ChestRoomAdapter::Instance();
    if (!panel) {
        // Without a panel nothing could be shown: the keys stay, and the menu shows as usual.
        return false;
    }
    SetKeysCount(0);
    panel->Show([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    return true;
}

}  // namespace Pelkin::Meta::RVModules
