/*
 * Hands SDL's text events and editing keys to TextInput, and opens or closes SDL text input when
 * asked to start or stop.
 */
#include "engine/platform/SdlTextInput.h"

#include <SDL.h>

#include <cmath>

namespace engine {

void SdlTextInput::start(glm::vec4 r) {
    SDL_Rect rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                  static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w))};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextInput::stop() { SDL_StopTextInput(); }

// Text is forwarded even with no active field, while keys count only during editing; any other
// event returns false, so the caller can still act on it.
bool SdlTextInput::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        TextInput::typed(e.text.text);
        return true;
    }
    if (e.type == SDL_KEYDOWN && TextInput::active()) {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_BACKSPACE) {
            TextInput::backspace();
            return true;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            TextInput::submit();
            return true;
        }
    }
    return false;
}

}  // namespace engine
