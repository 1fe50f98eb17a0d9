#pragma once

#include "game/screens/UIScreen.h"

/// The fail screen. For now it only shows and hides its object: the revive and skip offers and the back
/// button are not built yet.
class FailScreen : public UIScreen {
public:
    void Show() override;
    void Hide() override;
};
