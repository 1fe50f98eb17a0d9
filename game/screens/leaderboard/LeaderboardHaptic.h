#pragma once

#include "engine/core/Component.h"

/// The board's vibrations through the game's haptics switch, with the climb's tick threshold.
class LeaderboardHaptic : public engine::Component {
public:
    /// Scroll steps between two light ticks; 0 for none.
    int _threshold = 0;

    void SetThreshold(int threshold) { _threshold = threshold; }
    void VibrateLight() const;
    void VibrateHeavy() const;
};
