#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace engine {

/// The platform side of typing: shows and hides the on-screen keyboard (SDL
/// text input). The platform shell installs one.
class TextInputBackend {
public:
    virtual ~TextInputBackend() = default;
    /// Starts text input; `screenRect` (x, y, width, height, pixels, y down) is the field.
    virtual void start(glm::vec4 screenRect) = 0;
    virtual void stop() = 0;
};

/// The seam between the platform's text events and the focused input field.
/// The shell forwards typed text, backspace and enter here; tests call it directly.
class TextInput {
public:
    static void setBackend(TextInputBackend* backend);
    static TextInputBackend* backend();
    /// Text typed (UTF-8), for the focused field.
    static void typed(std::string_view utf8);
    /// The key that deletes the character before the caret.
    static void backspace();
    /// Enter / done: ends editing of the focused field.
    static void submit();
    /// Whether a field is being edited.
    static bool active();
};

}  // namespace engine
