/*
 * Switches toggles on and off and keeps a group's members exclusive. A click or a call enters
 * through setIsOn, which checks the group's rule, changes the value through apply and then has the
 * group switch the others off. Group and toggle refer to each other, so joining, leaving and
 * destruction update both sides.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : members)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
    // Raised for the loop because setIsOn otherwise refuses to switch off the group's active
    // toggle; the caller's setting is put back afterwards.
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : members) t->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::add(Toggle& t) {
    if (std::find(members.begin(), members.end(), &t) == members.end()) members.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) { members.erase(std::remove(members.begin(), members.end(), &t), members.end()); }

// Calls apply rather than setIsOn, which skips the keep-one-on rule and does not call back into
// the group.
void ToggleGroup::toggledOn(Toggle& chosen, bool notify) {
    for (Toggle* t : members)
        if (t != &chosen && t->isOn()) t->apply(false, notify);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : members) t->groupRef.reset();
    members.clear();
}

void Toggle::apply(bool value, bool notify) {
    if (value == on) return;
    on = value;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
    if (notify) onValueChanged.invoke(on);
}

void Toggle::setIsOn(bool value, bool notify) {
    if (value == on) return;
    ToggleGroup* g = groupRef.get();
    if (!value && g && !g->allowSwitchOff && g->activeToggle() == this) return;  // a group keeps one on
    // The chosen toggle changes first: with A on, switching B on notifies true from B, then false
    // from A.
    apply(value, notify);
    if (value && g) g->toggledOn(*this, notify);
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = groupRef.get()) old->remove(*this);
    groupRef = g;
    if (!g) return;
    g->add(*this);
    // A toggle that joins while on wins over the members already on, and they notify their
    // listeners.
    if (on) g->toggledOn(*this, true);
}

// The search starts at the parent, so a group on the toggle's own object is not considered.
// Finding none leaves the current group as it was.
void Toggle::joinGroupInParents() {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* g = t->gameObject().getComponent<ToggleGroup>()) {
            setGroup(g);
            return;
        }
}

void Toggle::onPointerDown(const UiPointerEvent&) { setPressed(true); }
void Toggle::onPointerUp(const UiPointerEvent&) { setPressed(false); }
void Toggle::onPointerClick(const UiPointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!on);
}

void Toggle::OnEnable() {
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

// The check graphic is usually wired after the toggle was added.
void Toggle::Start() {
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

// The group holds raw pointers, so a toggle has to take itself out before it goes away.
void Toggle::OnDestroy() {
    if (ToggleGroup* g = groupRef.get()) g->remove(*this);
}

}  // namespace engine
