/*
 * Pointer events set the pressed state or run a press, which shares one click-sound hook across
 * buttons.
 */
#include "engine/ui/Button.h"

#include "engine/core/FrameLoop.h"

namespace engine {
namespace {

std::function<void(Button&)>& clickSound() {
    // The initialiser runs once, on first use, registering a Shutdown callback that empties the
    // hook.
    static std::function<void(Button&)> hook = [] {
        FrameLoop::addHook(FramePhase::Shutdown, [] { clickSound() = nullptr; });
        return std::function<void(Button&)>{};
    }();
    return hook;
}

}  // namespace

void Button::setClickSoundHook(std::function<void(Button&)> hook) { clickSound() = std::move(hook); }

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // Calling an empty std::function throws, hence the test.
    if (playsClickSound && clickSound()) clickSound()(*this);
    onClick.invoke();
}

void Button::onPointerDown(const UiPointerEvent&) { setPressed(true); }
void Button::onPointerUp(const UiPointerEvent&) { setPressed(false); }
void Button::onPointerClick(const UiPointerEvent&) { press(); }

}  // namespace engine
