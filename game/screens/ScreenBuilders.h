#pragma once

#include "game/screens/UIManager.h"

namespace engine {
class Transform;
}

/// Makes the screens' objects with their default look and wires their buttons to the screens' handlers.
/// Each screen fills the canvas it is built under; buttons are named so tools can find and click them.
namespace ScreenBuilders {

/// A root canvas holding the screen manager, the four screens and the trail popup: the game scene's UI.
UIManager& BuildScreens();
/// The menu: level label or bonus banner, play, the shop row and the settings panel.
MenuScreen& BuildMenuScreen(engine::Transform& canvas);
/// The in-game screen: level label, progress bar, score, coin counter and the final multiplier.
GameScreen& BuildGameScreen(engine::Transform& canvas);
/// The fail screen: the revive-or-skip offer under its countdown ring, and the lose panel.
FailScreen& BuildFailScreen(engine::Transform& canvas);
/// The win screen's object (its contents are made elsewhere).
WinScreen& BuildWinScreen(engine::Transform& canvas);
/// The trail progression popup (named "TrailPopup", buttons "GetItButton" and "LoseItButton"), hidden.
PopupTrailProgression& BuildTrailPopup(engine::Transform& canvas);

}  // namespace ScreenBuilders
