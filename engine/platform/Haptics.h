#pragma once

#include <string>

namespace engine {

/// The four feedback patterns the game uses.
enum class HapticPattern { LightImpact, HeavyImpact, Success, Failure };

/// Vibration through SDL's haptic rumble when a device exists; otherwise
/// nothing happens (one info line says so).
class Haptics {
public:
    /// Plays `pattern`; silent without a device.
    static void play(HapticPattern pattern);
    /// Whether a rumble device was found.
    static bool available();
    /// Strength (0..1) and length in milliseconds of a pattern's pulse.
    struct Pulse {
        float strength;
        unsigned milliseconds;
    };
    static Pulse pulseOf(HapticPattern pattern);
    /// Closes the device (shutdown); the next play looks for one again.
    static void close();
};

/// The system clipboard (SDL); headless runs keep the text in the process.
class Clipboard {
public:
    /// Puts `text` on the clipboard.
    static void setText(const std::string& text);
    /// The clipboard's text (empty when none).
    static std::string text();
};

}  // namespace engine
