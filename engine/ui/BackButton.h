#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace engine {

/// Marks the Button on its object as what the back key presses (Escape on a desktop or in a page, the system
/// back on Android) while it is the one on top: of the marked buttons shown now, the one shown last that a tap
/// at its centre would reach (nothing covers it) and that takes clicks is pressed, as the player's tap would
/// press it. When none is (the menu, a run), back does nothing. Panels mark their close button; offers mark
/// their "No thanks", which counts only once it shows.
class BackButton : public Component {
public:
    /// Lets the game take the back key before the buttons (an overlay it draws outside the UI, such as a
    /// development ad or privacy screen): the interceptor returns true when it took it. Null removes it.
    static void setInterceptor(std::function<bool()> interceptor);
    /// What the back key does: the interceptor, or the top-most marked button pressed. False when nothing took
    /// it. Runs after Update in each frame whose events held the back key (Input::backPressed); tests may call it.
    static bool pressTop();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
