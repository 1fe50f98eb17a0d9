/*
 * Runs single-line text editing with at most one focused field, held in a shared state next to the
 * platform's text backend. A click calls activate(), which takes the focus and starts the backend;
 * typed text and backspaces arrive through TextInput and go to the focused field; submit, a press
 * elsewhere or disabling the field ends in deactivate(). Each edit updates the label before
 * telling the listeners, and LateUpdate() places and blinks the caret while focused.
 */
#include "engine/ui/InputField.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {
namespace {

struct TextInputState {
    TextInputBackend* backend = nullptr;
    ObjectRef<InputField> focused;
};

TextInputState& textState() {
    static TextInputState s = [] {
        // Registered once, on first use, so the static does not go on referring to a field after
        // shutdown.
        FrameLoop::addHook(FramePhase::Shutdown, [] { textState().focused.reset(); });
        return TextInputState{};
    }();
    return s;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per code point.
std::size_t codepoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Byte length of the first `count` code points of `s`.
std::size_t prefixBytes(std::string_view s, std::size_t count) {
    // Stops at the lead byte after the wanted code points, so a character is never split: for
    // "aéb" and a count of 2 the result is 3 bytes. A count beyond the text gives its full length.
    std::size_t i = 0, seen = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
        ++i;
    }
    return i;
}

}  // namespace

void TextInput::setBackend(TextInputBackend* backend) { textState().backend = backend; }
TextInputBackend* TextInput::backend() { return textState().backend; }
bool TextInput::active() { return textState().focused.get() != nullptr; }

void TextInput::typed(std::string_view utf8) {
    // Without a focused field the text is dropped.
    if (InputField* f = textState().focused.get()) f->insert(utf8);
}

void TextInput::backspace() {
    if (InputField* f = textState().focused.get()) f->erase();
}

void TextInput::submit() {
    if (InputField* f = textState().focused.get()) f->deactivate();
}

InputField* InputField::focused() { return textState().focused.get(); }

void InputField::notifyPointerDown(GameObject* hit) {
    InputField* f = focused();
    if (!f) return;
    // A press on something below the field keeps the focus; a press elsewhere, or on nothing, ends
    // the editing.
    if (hit && hit->transform().isChildOf(f->transform())) return;
    f->deactivate();
}

bool InputField::isFocused() const { return focused() == this; }

void InputField::setTextWithoutNotify(const std::string& text) {
    value.assign(text);
    // A limit of 0 or less means no limit.
    if (characterLimit > 0 && codepoints(value) > static_cast<std::size_t>(characterLimit))
        value.resize(prefixBytes(value, static_cast<std::size_t>(characterLimit)));
    refreshLabel();
}

void InputField::setText(const std::string& text) {
    const std::string before = value;
    setTextWithoutNotify(text);
    // Compared after cutting to the limit: with a limit of 3 and "abc" present, setting "abcd"
    // changes nothing and stays silent.
    if (value != before) onValueChanged.invoke(value);
}

void InputField::refreshLabel() {
    if (Label* l = textComponent.get()) l->setText(value);
    // Depends on the focus as well as the text, so activate() and deactivate() call this after
    // changing the focus.
    if (Graphic* p = placeholder.get()) p->setEnabled(value.empty() && !isFocused());
}

void InputField::activate() {
    if (!isActiveAndEnabled() || !isInteractable() || isFocused()) return;
    // The other field finishes first, so its backend stop and its onEndEdit come before this
    // field's start.
    if (InputField* other = focused()) other->deactivate();
    textState().focused = this;
    focusTime = Time::unscaledTime();
    if (TextInputBackend* b = textState().backend) {
        const auto corners = static_cast<RectTransform&>(transform()).worldCorners();
        const float h = static_cast<float>(UiSystem::screenSize().y);
        // The backend gets a rectangle measured from the top of the screen, while the corners
        // measure from the bottom: on a screen 1920 high, a top edge at 500 becomes 1420.
        b->start({corners[1].x, h - corners[1].y, corners[2].x - corners[1].x, corners[1].y - corners[0].y});
    }
    refreshLabel();
}

void InputField::deactivate() {
    // Makes repeated calls harmless, so onEndEdit runs once per focus.
    if (!isFocused()) return;
    // Cleared before the label refresh, so the placeholder can return, and before onEndEdit, so
    // listeners already see the field as unfocused.
    textState().focused.reset();
    if (TextInputBackend* b = textState().backend) b->stop();
    if (Image* c = caret.get()) c->setEnabled(false);
    refreshLabel();
    onEndEdit.invoke(value);
}

void InputField::insert(std::string_view utf8) {
    std::string_view accepted = utf8;
    if (characterLimit > 0) {
        const std::size_t have = codepoints(value);
        const auto limit = static_cast<std::size_t>(characterLimit);
        if (have >= limit) return;
        // Takes only what still fits: with a limit of 5 and 4 present, "ab" adds just "a".
        accepted = accepted.substr(0, prefixBytes(accepted, limit - have));
    }
    std::size_t before = value.size();
    // Drops control characters, line breaks included. The unsigned cast matters: bytes of
    // multi-byte characters are negative where char is signed and would be dropped too.
    for (char c : accepted)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) value.push_back(c);
    if (value.size() == before) return;
    refreshLabel();
    onValueChanged.invoke(value);
}

void InputField::erase() {
    if (value.empty()) return;
    // Steps back over continuation bytes to the lead byte, so one call removes a whole code point:
    // for "é" (C3 A9) it goes from index 1 to 0 and empties the text.
    std::size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value.resize(end);
    refreshLabel();
    onValueChanged.invoke(value);
}

Image* InputField::caretImage() {
    if (Image* c = caret.get()) return c;
    Label* l = textComponent.get();
    if (!l) return nullptr;
    RectTransform& r = RectTransform::create("Caret", &l->transform());
    Image& image = r.gameObject().addComponent<Image>();
    // Keeps the caret from catching presses meant for the field.
    image.raycastTarget = false;
    caret = &image;
    return &image;
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (!isFocused()) return;
    Label* l = textComponent.get();
    Image* c = caretImage();
    if (!l || !c) return;
    const auto [bottom, top] = l->endCaret();
    auto& r = c->rectTransform();
    r.setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    r.setPivot(glm::vec2(0.f, 0.f));
    r.setSizeDelta({caretWidth, top.y - bottom.y});
    // Label space has its origin at the label's pivot, the caret's anchor at its centre.
    const UiRect lr = l->rectTransform().rect();
    // With a 200 by 40 label pivoted at its lower left, the centre is (100, 20); a caret bottom at
    // (60, 5) becomes (-40, -15), then moves 2 units right to clear the last letter.
    r.setAnchoredPosition(bottom - lr.center() + glm::vec2(2.f, 0.f));
    c->color = caretColor;
    const double t = Time::unscaledTime() - focusTime;
    // Time runs from the moment of focus, so the caret starts visible. At a rate of 2 it shows for
    // the first 0.25 s of each half second; a rate of 0 or less keeps it on.
    const bool visible = caretBlinkRate <= 0.f || std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    c->setEnabled(visible);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A field that is switched off while being edited gives up the focus, stops the backend and
    // reports its text.
    deactivate();
}

void InputField::onPointerDown(const UiPointerEvent&) { setPressed(true); }
void InputField::onPointerUp(const UiPointerEvent&) { setPressed(false); }
void InputField::onPointerClick(const UiPointerEvent&) { activate(); }

}  // namespace engine
