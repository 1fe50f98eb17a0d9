#pragma once

#include "game/screens/UIScreen.h"

/// The in-game screen. For now it shows and hides its object, leads the end of a won level to the win
/// screen and records the final multiplier it is given; the progress bar, score labels, coin flight and
/// the trail progression popup are not built yet.
class GameScreen : public UIScreen {
public:
    void Show() override;
    void Hide() override;
    /// The end of a won level: the trail progression popup when the shop is enabled, else the win screen.
    /// The popup is not built yet, so both paths open the win screen for now.
    void ShowEnd();
    /// Shows the final multiplier and the coins it adds; for now the values are only recorded.
    void AddAndShowFinalScoreMultiplier(int multiplier, int coinsToAdd);

    /// The last values given to AddAndShowFinalScoreMultiplier, and whether it was called.
    int FinalMultiplier = 0;
    int FinalCoinsToAdd = 0;
    bool FinalMultiplierShown = false;
};
