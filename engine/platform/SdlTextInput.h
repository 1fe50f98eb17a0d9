#pragma once

// Platform backend of the UI's text input: included by the shell only.

#include "engine/ui/TextInput.h"

union SDL_Event;

namespace engine {

/// Shows the keyboard with SDL text input while a field is edited and turns
/// SDL's text and key events into TextInput calls.
class SdlTextInput final : public TextInputBackend {
public:
    void start(glm::vec4 screenRect) override;
    void stop() override;
    /// Forwards text, backspace and enter events; true when the event was one of them.
    static bool handleEvent(const SDL_Event& event);
};

}  // namespace engine
