/*
 * Turns each named vibration into a pattern for Vibrate, which asks the stored switch on every
 * call before handing the pattern to the current output, so a flipped switch takes effect with the
 * next vibration.
 */
#include "game/world/HapticManager.h"

#include "engine/storage/Settings.h"

namespace {

// Returns a reference to the function-local pointer, so SetOutput can assign through it and
// Vibrate then calls the replacement.
HapticManager::Output& output() {
    static HapticManager::Output current = &engine::Haptics::play;
    return current;
}

}  // namespace

bool HapticManager::IsEnabled() { return engine::Settings::getInt(HAPTICS_KEY, 1) != 0; }
void HapticManager::SwitchOn() { engine::Settings::setInt(HAPTICS_KEY, 1); }
void HapticManager::SwitchOff() { engine::Settings::setInt(HAPTICS_KEY, 0); }

void HapticManager::Toogle() {
    if (IsEnabled())
        SwitchOff();
    else
        SwitchOn();
}

void HapticManager::VibrateLight() { Vibrate(engine::HapticPattern::LightImpact); }
void HapticManager::VibrateHeavy() { Vibrate(engine::HapticPattern::HeavyImpact); }
void HapticManager::VibrateSuccess() { Vibrate(engine::HapticPattern::Success); }
void HapticManager::VibrateFail() { Vibrate(engine::HapticPattern::Failure); }

void HapticManager::SetOutput(Output replacement) { output() = replacement ? replacement : &engine::Haptics::play; }

void HapticManager::Vibrate(engine::HapticPattern pattern) {
    if (IsEnabled()) output()(pattern);
}
