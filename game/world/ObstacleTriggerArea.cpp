/*
 * Forwards a trigger contact to a single receiver, as a hit or a pass according to the volume's
 * type. The receiver comes from the references on waking or from a direct assignment; the latest
 * one replaces the one before.
 */
#include "game/world/ObstacleTriggerArea.h"

#include "engine/core/Log.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/Obstacle.h"

void ObstacleTriggerArea::Awake() {
    if (_obstacle) AssignPlayerTriggerArea(_obstacle.get());
    if (_finishLineMultiplier) AssignPlayerTriggerArea(_finishLineMultiplier.get());
}

void ObstacleTriggerArea::AssignPlayerTriggerArea(IPlayerTriggerArea* area) {
    _playerTriggerArea = area;
    // The cast gives a reference that can notice destruction. A receiver that is not a component
    // leaves it empty, and PlayerTriggerArea() then returns null.
    _playerTriggerAreaObject = dynamic_cast<engine::Component*>(area);
}

IPlayerTriggerArea* ObstacleTriggerArea::PlayerTriggerArea() const {
    return _playerTriggerAreaObject ? _playerTriggerArea : nullptr;
}

void ObstacleTriggerArea::OnTriggerEnter(engine::Collider&) {
    IPlayerTriggerArea* receiver = PlayerTriggerArea();
    if (!receiver) {
        engine::Log::error("ObstacleTriggerArea \"{}\" has no receiver; fix the template", gameObject().name());
        return;
    }
    switch (Type) {
        case CollisionType::IMPACT:
            receiver->OnPlayerHit();
            break;
        case CollisionType::PASS:
            receiver->OnPlayerPass();
            break;
    }
}
