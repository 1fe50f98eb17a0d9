#pragma once

#include "game/screens/UIScreen.h"

/// The menu shown behind which the level waits. For now it only shows and hides its object: the level
/// number, play button, shop entry, settings and the chest-room check are not built yet.
class MenuScreen : public UIScreen {
public:
    void Show() override;
    void Hide() override;
};
