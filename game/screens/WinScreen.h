#pragma once

#include "game/screens/UIScreen.h"

/// The win screen. For now it only shows and hides its object: the score count, leaderboard climb,
/// multiplier bar and continue buttons are not built yet.
class WinScreen : public UIScreen {
public:
    /// Activates the screen's object.
    void Show() override;
    /// Deactivates the screen's object; harmless when already hidden.
    void Hide() override;
};
