/*
 * Shows one key icon as usable or spent. Enable and Disable set isKeyEnable at once, while the
 * picture grows or shrinks afterwards, so KeyArea can count keys without waiting for the
 * animation.
 */
#include "game/chestroom/KeyVisual.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace Pelkin::Meta::RVModules {

void KeyVisual::Awake() {
    if (!disableImage.get()) disableImage = getComponent<engine::Image>();
}

void KeyVisual::Enable() {
    // Looked up here too, since Enable may be called before Awake has run.
    if (!disableImage.get()) disableImage = getComponent<engine::Image>();
    if (engine::Image* key = enableImage.get()) key->sprite = keyEnable;
    if (engine::Image* slot = disableImage.get()) slot->sprite = keyEnable;
    isKeyEnable = true;
    if (engine::Image* glow = fadeLight.get()) glow->setEnabled(true);
    // The key starts to grow after 0.25 s and is full size at 0.6 s, on real time.
    if (engine::Image* key = enableImage.get())
        engine::tweenLocalScale(key->transform(), glm::vec3(1.f), 0.35f)
            .setDelay(0.25f)
            .setEase(engine::Ease::InOutBack)
            .setUnscaledTime();
}

void KeyVisual::Disable() {
    if (!disableImage.get()) disableImage = getComponent<engine::Image>();
    if (engine::Image* slot = disableImage.get()) {
        slot->sprite = keyDisable;
        slot->color = disableColor;
    }
    isKeyEnable = false;
    if (engine::Image* glow = fadeLight.get()) glow->setEnabled(false);
    // Only the key picture shrinks to nothing; the slot picture stays, with the spent sprite.
    if (engine::Image* key = enableImage.get())
        engine::tweenLocalScale(key->transform(), glm::vec3(0.f), 0.35f)
            .setEase(engine::Ease::Linear)
            .setUnscaledTime();
}

// Despite the question in its name, this changes the state: it enables a spent key and returns
// true, or returns false and leaves a usable one alone.
bool KeyVisual::CanBeEnable() {
    if (isKeyEnable) return false;
    Enable();
    return true;
}

bool KeyVisual::CanBeDisable() {
    if (!isKeyEnable) return false;
    Disable();
    return true;
}

void KeyVisual::Dispose() {
    // The images are cleared through their references before those are dropped below.
    if (engine::Image* key = enableImage.get()) key->sprite = nullptr;
    if (engine::Image* slot = disableImage.get()) slot->sprite = nullptr;
    disableImage = nullptr;
    enableImage = nullptr;
    fadeLight = nullptr;
    keyEnable = nullptr;
    keyDisable = nullptr;
}

}  // namespace Pelkin::Meta::RVModules
