#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"

#include <string>

namespace engine {

class GameObject;
class Graphic;
class Image;
class Label;

/// A one-line text field. A tap focuses it and starts the platform's text
/// input; typing goes in at the end behind a blinking caret, up to the
/// character limit; enter, a tap elsewhere or deactivate() ends the edit.
class InputField : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    /// Shows the text.
    ObjectRef<Label> textComponent;
    /// Shown while the text is empty and the field is not being edited.
    ObjectRef<Graphic> placeholder;
    /// Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    glm::vec4 caretColor{0.15f, 0.15f, 0.2f, 1.f};
    float caretWidth = 4.f;
    /// Blinks per second (0: steady).
    float caretBlinkRate = 1.7f;

    /// Called with the text after every change while editing.
    Listeners<const std::string&> onValueChanged;
    /// Called with the text when an edit ends.
    Listeners<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    /// Sets the text (cut to the limit) without telling the listeners.
    void setTextWithoutNotify(const std::string& text);
    /// Sets the text and tells the value listeners when it changed.
    void setText(const std::string& text);
    bool isFocused() const;
    /// Starts editing.
    void activate();
    /// Ends editing (end-edit listeners run).
    void deactivate();

    void onPointerDown(const UiPointerEvent& e) override;
    void onPointerUp(const UiPointerEvent& e) override;
    void onPointerClick(const UiPointerEvent& e) override;

    /// The field being edited, or null.
    static InputField* focused();
    /// Called by the UI for every press: a press outside the focused field ends its edit.
    static void notifyPointerDown(GameObject* hitObject);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    friend class TextInput;
    void insert(std::string_view utf8);
    void erase();
    void refreshLabel();
    Image* caretImage();

    std::string value;
    ObjectRef<Image> caret;
    double focusTime = 0.0;
};

}  // namespace engine
