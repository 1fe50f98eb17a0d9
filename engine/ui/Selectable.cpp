/*
 * Tracks whether a control is pressed or disabled and turns that into a tint and a scale. state()
 * ranks disabled above pressed, and both tint getters read it afresh on each call, so a change in
 * a canvas group above shows without any notification. setPressed only records the press;
 * LateUpdate moves the scale over the following frames.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace engine {

void Selectable::setInteractable(bool value) {
    interactableFlag = value;
    if (!value) setPressed(false);
}

bool Selectable::isInteractable() const { return interactableFlag && CanvasGroup::effectAt(transform()).interactable; }

SelectionState Selectable::state() const {
    if (!isInteractable()) return SelectionState::Disabled;
    return pressed ? SelectionState::Pressed : SelectionState::Normal;
}

glm::vec3 Selectable::tintMultiply() const {
    switch (state()) {
        case SelectionState::Pressed:
            return glm::vec3(pressedDarken);
        case SelectionState::Disabled:
            return glm::vec3(disabledBrightness);
        case SelectionState::Normal:
            break;
    }
    return glm::vec3(1.f);
}

float Selectable::tintSaturation() const { return state() == SelectionState::Disabled ? disabledSaturation : 1.f; }

void Selectable::setPressed(bool value) {
    // Only presses are refused here. A release must pass even when disabled, because
    // setInteractable clears its flag before calling this.
    if (value && !isInteractable()) return;
    if (value == pressed) return;
    pressed = value;
    if (pressed && pressedScale != 1.f) {
        restScale = transform().localScale();
        scaled = true;
    }
}

void Selectable::LateUpdate() {
    if (!scaled) return;
    // Ease towards the pressed or the rest scale; snap once close.
    const glm::vec3 target = pressed ? restScale * pressedScale : restScale;
    // Exponential easing, so the speed does not depend on frame rate: a 1/60 s frame covers 1 -
    // e^-0.5, about 39% of the remaining distance.
    const float k = 1.f - std::exp(-Time::unscaledDeltaTime() * 30.f);
    glm::vec3 s = glm::mix(transform().localScale(), target, k);
    if (glm::length(s - target) < 1e-3f) {
        s = target;
        // While held, the flag stays set so that a release can still ease back.
        if (!pressed) scaled = false;
    }
    transform().setLocalScale(s);
}

void Selectable::OnDisable() {
    pressed = false;
    if (scaled) transform().setLocalScale(restScale);
    scaled = false;
}

}  // namespace engine
