#pragma once

#include "engine/platform/Haptics.h"

#include <string>

/// Vibration feedback behind the player's stored haptics switch.
class HapticManager {
public:
    /// Settings key of the switch: an int, on unless it holds 0.
    inline static const std::string HAPTICS_KEY = "haptics_on";

    /// Whether vibrations are on (stored switch, on by default).
    static bool IsEnabled();
    /// Stores the switch on.
    static void SwitchOn();
    /// Stores the switch off.
    static void SwitchOff();
    /// Flips the stored switch (the settings button's name for it).
    static void Toogle();

    /// Light impact: obstacle passed, coin or key collected, small rewards.
    static void VibrateLight();
    /// Heavy impact: finish gate reached.
    static void VibrateHeavy();
    /// Success pattern: level finished.
    static void VibrateSuccess();
    /// Failure pattern: ball destroyed.
    static void VibrateFail();

    /// Where patterns go; the platform's haptics unless a test replaces it.
    using Output = void (*)(engine::HapticPattern);
    /// Replaces the output; null restores the platform's haptics.
    static void SetOutput(Output output);

private:
    static void Vibrate(engine::HapticPattern pattern);
};
