#pragma once

#include "engine/ui/UiComponent.h"

#include <glm/glm.hpp>

namespace engine {

/// How a selectable looks right now.
enum class SelectionState { Normal, Pressed, Disabled };

/// Base of the controls the player can use (buttons, toggles, input fields).
/// Pressed and disabled looks tint the whole subtree: pressed darkens and
/// shrinks, disabled desaturates.
class Selectable : public UiComponent {
public:
    Selectable() : UiComponent(SelectableRole) {}
    /// Colour multiplier while pressed.
    float pressedDarken = 0.85f;
    /// Scale while pressed (1: no shrink).
    float pressedScale = 0.95f;
    /// Saturation and brightness while disabled.
    float disabledSaturation = 0.15f;
    float disabledBrightness = 0.9f;

    /// The control's own switch.
    bool interactable() const { return interactableFlag; }
    void setInteractable(bool value);
    /// Own switch, and every canvas group above allows interaction.
    bool isInteractable() const;
    SelectionState state() const;

    /// Tint of the subtree for the current state (used by the UI walk).
    glm::vec3 tintMultiply() const;
    float tintSaturation() const;

protected:
    void setPressed(bool pressed);
    bool isPressed() const { return pressed; }
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool interactableFlag = true;
    bool pressed = false;
    bool scaled = false;
    glm::vec3 restScale{1.f};
};

}  // namespace engine
