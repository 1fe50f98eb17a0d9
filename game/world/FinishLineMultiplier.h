#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldText.h"
#include "game/world/IPlayerTriggerArea.h"

/// One finish gate: shows its multiplier, may swing across the tube, and reports to the game flow once
/// when the ball passes through its opening or runs into its solid part.
class FinishLineMultiplier : public engine::Component, public IPlayerTriggerArea {
public:
    /// The label on the gate's panel; its text is set to the multiplier ("x3") when the gate starts.
    engine::ObjectRef<engine::WorldText> _multiplierText;
    /// The part of the gate that swings.
    engine::ObjectRef<engine::GameObject> _container;
    /// Celebration particles, shown when the gate is reached.
    engine::ObjectRef<engine::GameObject> _particleContainer;
    /// Whether the gate swings.
    bool _rotate = true;
    /// Smallest and largest full swing amplitude in degrees.
    float _rotationAngleMin = 100.f;
    float _rotationAngleMax = 180.f;
    /// Seconds for one sweep from one side to the other.
    float _rotationDuration = 4.f;
    /// Passing this gate ends the level.
    bool IsFinalMultiplier = false;
    /// The gate's multiplier.
    int ScoreMultiplier = 1;

    /// The ball ran into the solid part: the level ends with this gate's multiplier (once).
    void OnPlayerHit() override;
    /// The ball went through the opening: records the multiplier, ending the level at the final gate (once).
    void OnPlayerPass() override;

    /// Current swing angle in degrees.
    float Rotation() const { return _rotation; }
    /// Whether the gate has reported.
    bool IsPassed() const { return _isPassed; }
    /// The running swing tween (inactive for a fixed gate).
    const engine::Tween& SwingTween() const { return _swing; }

protected:
    void Start() override;

private:
    void Reach(bool finishGame);

    float _rotation = 0.f;
    bool _isPassed = false;
    engine::Tween _swing;
};
