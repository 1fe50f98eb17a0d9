/*
 * Handles a key's life on the track: it idles until the first trigger contact, then is counted and
 * follows whatever touched it. OnTriggerEnter switches the effects and sets _collected and
 * _stepping; Update reads them to place the key.
 */
#include "game/chestroom/KeyCollectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/chestroom/ChestRoomAdapter.h"
#include "game/chestroom/ChestRoomKeysManager.h"
#include "game/world/HapticManager.h"

namespace Pelkin::Meta::RVModules {

void KeyCollectable::Update() {
    if (!_firstUpdateDone) {
        _firstUpdateDone = true;
        if (engine::GameObject* glow = particleGlow.get()) glow->setActive(true);
        // A contact can come before the first Update. The burst and the ride that it started must
        // then be left running.
        if (!_collected) {
            _stepping = false;
            if (engine::GameObject* burst = particleGetKey.get()) burst->setActive(false);
        }
    }
    if (!_stepping) return;
    // The offset is turned with the collector: one at (0, 1, 10) without rotation puts the key at
    // (0.85, 1.25, 10).
    if (engine::Transform* collector = _collector.get())
        transform().setPosition(collector->position() + collector->rotation() * rideOffset);
}

void KeyCollectable::OnDisable() {
    if (engine::GameObject* burst = particleGetKey.get()) burst->setActive(false);
}

void KeyCollectable::OnTriggerEnter(engine::Collider& other) {
    // Further contacts must not count the key again.
    if (_collected) return;
    HapticManager::VibrateLight();
    if (engine::GameObject* shadow = _shadowProjector.get()) shadow->setActive(false);
    if (engine::GameObject* glow = particleGlow.get()) glow->setActive(false);
    if (engine::GameObject* burst = particleGetKey.get()) burst->setActive(true);
    if (engine::Collider* collider = keyCollider.get()) collider->setEnabled(false);
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance())
        keys->ComputeKeyCollected(ChestRoomAdapter::GetCurrentLevel());
    if (TweenAnimator* a = anim.get()) a->SetTrigger(_collectTrigger);
    ChestRoomAdapter::PlaySound(collectSound);
    _collected = true;
    _stepping = true;
    _collector = &other.transform();
}

}  // namespace Pelkin::Meta::RVModules
