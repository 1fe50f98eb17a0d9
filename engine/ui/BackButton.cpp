#include "engine/ui/BackButton.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Registry {
    // In the order they were shown; few at a time (the panels open at once), so a vector serves.
    std::vector<BackButton*> shown;
    std::function<bool()> interceptor;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Whether a tap at the button's centre would reach it: the UI's own hit test, so a panel over it hides it.
bool onTop(const GameObject& object) {
    const auto* rect = dynamic_cast<const RectTransform*>(&object.transform());
    if (!rect) return false;
    const auto corners = rect->worldCorners();
    glm::vec2 centre(0.f);
    for (const auto& c : corners) centre += glm::vec2(c) / static_cast<float>(corners.size());
    const Graphic* hit = UiSystem::raycast(centre);
    return hit && hit->transform().isChildOf(object.transform());
}

// After Update, in the frame whose events held the back key: what it presses reacts in that frame. Registered
// before main, as hooks must be.
const bool hooked = (FrameLoop::addHook(FramePhase::AfterUpdate,
                                        [] {
                                            if (Input::backPressed()) (void)BackButton::pressTop();
                                        }),
                     true);

}  // namespace

void BackButton::setInterceptor(std::function<bool()> interceptor) { registry().interceptor = std::move(interceptor); }

bool BackButton::pressTop() {
    Registry& r = registry();
    if (r.interceptor && r.interceptor()) return true;
    for (auto it = r.shown.rbegin(); it != r.shown.rend(); ++it) {
        Button* button = (*it)->gameObject().getComponent<Button>();
        if (!button || !button->isActiveAndEnabled() || !button->isInteractable() || !onTop(button->gameObject()))
            continue;
        button->press();
        return true;
    }
    return false;
}

void BackButton::OnEnable() {
    Registry& r = registry();
    std::erase(r.shown, this);
    r.shown.push_back(this);
}

void BackButton::OnDisable() { std::erase(registry().shown, this); }

}  // namespace engine
