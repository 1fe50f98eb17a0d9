#pragma once

#include "engine/core/Component.h"

/// Plays the game by itself in automation runs: presses play on the menu, steers with the autopilot and,
/// when a level ends, leaves the win or fail screen the way a player who declines every offer would.
/// Lives on an object that survives scene loads, so it sees every level.
class SimDriver : public engine::Component {
public:
    /// Levels won and lost so far.
    int levelsWon = 0;
    int levelsLost = 0;
    /// Whether to steer (without it the ball runs straight and meets the first obstacle in its way).
    bool steer = true;

    /// Levels finished either way.
    int levelsFinished() const { return levelsWon + levelsLost; }

protected:
    void Update() override;
};
