#pragma once

#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"

#include <functional>

namespace engine {

/// A clickable control. Clicks reach the listeners only while it is
/// interactable; every accepted click also runs the global click-sound hook.
class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    /// Called on each accepted click.
    Listeners<> onClick;
    /// Whether this button asks for the click sound.
    bool playsClickSound = true;

    /// The hook every button calls on an accepted click (the game plays its sound).
    static void setClickSoundHook(std::function<void(Button&)> hook);
    /// Clicks the button from code, as the player would (ignored while not interactable).
    void press();

    void onPointerDown(const UiPointerEvent& e) override;
    void onPointerUp(const UiPointerEvent& e) override;
    void onPointerClick(const UiPointerEvent& e) override;
};

}  // namespace engine
