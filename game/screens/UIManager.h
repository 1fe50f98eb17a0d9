#pragma once

#include "engine/core/ObjectRef.h"
#include "game/flow/SingletonMB.h"
#include "game/screens/FailScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/WinScreen.h"

/// Switches between the four screens: each Open hides the three others, then shows its own. Keeps no
/// history: every return to the menu reloads the scene.
class UIManager : public Pelkin::Pattern::SingletonMB<UIManager> {
public:
    /// The four screens (set in the scene).
    engine::ObjectRef<MenuScreen> _menuScreen;
    engine::ObjectRef<GameScreen> _gameScreen;
    engine::ObjectRef<WinScreen> _winScreen;
    engine::ObjectRef<FailScreen> _failScreen;

    void OpenMenuScreen();
    void OpenGameScreen();
    void OpenWinScreen();
    void OpenFailScreen();
    /// The end of a won level, through the in-game screen.
    void OpenEndScreen();
    /// Hands the final multiplier and its coins to the in-game screen.
    void AddAndShowFinalScoreMultiplier(int multiplier, int coinsToAdd);
};
