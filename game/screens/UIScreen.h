#pragma once

#include "engine/core/Component.h"

/// One of the four full screens of the game canvas. Showing activates the screen's object and hiding
/// deactivates it; hiding a hidden screen is harmless, showing a shown one runs its opening again.
class UIScreen : public engine::Component {
public:
    /// Activates the screen.
    virtual void Show() = 0;
    /// Deactivates the screen.
    virtual void Hide() = 0;
};
