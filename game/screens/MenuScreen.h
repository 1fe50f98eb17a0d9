#pragma once

#include "game/screens/UIScreen.h"

/// The menu shown behind which the level waits. For now it only shows and hides its object: the level
/// number, play button, shop entry, settings and the chest-room check are not built yet.
class MenuScreen : public UIScreen {
public:
    /// Activates the screen's object.
    void Show() override;
    /// Deactivates the screen's object; harmless when already hidden.
    void Hide() override;
};
