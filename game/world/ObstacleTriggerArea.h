#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/world/IPlayerTriggerArea.h"

#include <cstdint>

class Obstacle;
class FinishLineMultiplier;

/// A trigger volume of an obstacle or a finish gate: reports a contact as a hit or a pass to its receiver.
/// The colliding object is not examined: only the ball moves through the level.
class ObstacleTriggerArea : public engine::Component {
public:
    /// What a contact with this volume means.
    enum class CollisionType : std::int32_t { IMPACT = 0, PASS = 1 };

    /// The obstacle this volume belongs to (optional).
    engine::ObjectRef<Obstacle> _obstacle;
    /// The gate this volume belongs to (optional; wins over `_obstacle`).
    engine::ObjectRef<FinishLineMultiplier> _finishLineMultiplier;
    /// Whether a contact is a hit or a pass.
    CollisionType Type = CollisionType::IMPACT;

    /// Sets the receiver of the reports.
    void AssignPlayerTriggerArea(IPlayerTriggerArea* area);
    /// The current receiver, or null when none is set or it has been destroyed.
    IPlayerTriggerArea* PlayerTriggerArea() const;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The receiver is a component of the same template; the reference tells whether it still lives.
    IPlayerTriggerArea* _playerTriggerArea = nullptr;
    engine::ObjectRef<engine::Component> _playerTriggerAreaObject;
};
