#pragma once

#include "game/screens/UIScreen.h"

/// The win screen. For now it only shows and hides its object: the score count, leaderboard climb,
/// multiplier bar and continue buttons are not built yet.
class WinScreen : public UIScreen {
public:
    void Show() override;
    void Hide() override;
};
