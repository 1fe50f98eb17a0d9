#pragma once

/// What a trigger volume reports to: an obstacle or a finish gate.
class IPlayerTriggerArea {
public:
    virtual ~IPlayerTriggerArea() = default;
    /// The ball touched the solid part.
    virtual void OnPlayerHit() = 0;
    /// The ball got past (through the opening).
    virtual void OnPlayerPass() = 0;
};
