/*
 * Plays rumble pulses on the first SDL haptic device that supports them, and moves text to and
 * from the system clipboard. The device search runs on the first play or available call, and its
 * result is shared until close.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {
namespace {

struct HapticState {
    SDL_Haptic* device = nullptr;
    // Set even when the search fails, so a machine without a device is not scanned on each play.
    bool looked = false;
};

HapticState& haptics() {
    static HapticState s;
    return s;
}

// Opens the first rumble device once; a machine without one is told once.
SDL_Haptic* device() {
    HapticState& s = haptics();
    if (s.looked) return s.device;
    s.looked = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::info("Haptics: no haptic support here ({}); feedback is silent", SDL_GetError());
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // A device that opens but cannot rumble is closed again before the next one is tried.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            s.device = h;
        else
            SDL_HapticClose(h);
    }
    if (s.device) {
        const char* name = SDL_HapticName(SDL_HapticIndex(s.device));  // the one opened, not the first listed
        Log::info("Haptics: rumble on \"{}\"", name ? name : "device");
    } else {
        Log::info("Haptics: no rumble device; feedback is silent");
    }
    return s.device;
}

// Headless runs have no system clipboard: the text stays in the process.
std::string& processClipboard() {
    static std::string text;
    return text;
}

bool hasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

Haptics::Pulse Haptics::pulseOf(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
            return {0.35f, 20};
        case HapticPattern::HeavyImpact:
            return {0.9f, 45};
        case HapticPattern::Success:
            return {0.55f, 90};
        case HapticPattern::Failure:
            return {1.f, 220};
    }
    // Reached only by a value outside the enum.
    return {0.f, 0};
}

void Haptics::play(HapticPattern pattern) {
    SDL_Haptic* h = device();
    if (!h) return;
    const Pulse p = pulseOf(pattern);
    if (SDL_HapticRumblePlay(h, p.strength, p.milliseconds) != 0)
        Log::warning("Haptics: rumble failed: {}", SDL_GetError());
}

bool Haptics::available() { return device() != nullptr; }

void Haptics::close() {
    HapticState& s = haptics();
    if (s.device) SDL_HapticClose(s.device);
    // The device is closed before its subsystem. The check skips the quit when the subsystem never
    // started.
    if (s.looked && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s = HapticState{};
}

void Clipboard::setText(const std::string& value) {
    // Kept in every case, so text() has an answer when video is off or the system clipboard holds
    // no text.
    processClipboard() = value;
    if (hasVideo() && SDL_SetClipboardText(value.c_str()) != 0)
        Log::warning("Clipboard: cannot set the system clipboard: {}", SDL_GetError());
}

std::string Clipboard::text() {
    if (!hasVideo() || SDL_HasClipboardText() != SDL_TRUE) return processClipboard();
    char* value = SDL_GetClipboardText();
    std::string out = value ? value : "";
    // SDL allocated this buffer, so it is copied and then released with SDL's own function.
    SDL_free(value);
    return out;
}

}  // namespace engine
