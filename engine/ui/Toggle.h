#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"

#include <vector>

namespace engine {

class Graphic;
class Toggle;

/// Keeps at most one of its toggles on: switching one on switches the
/// others off, and each toggle that changes tells its listeners.
class ToggleGroup : public Component {
public:
    /// Whether the player may switch the last toggle that is on off again.
    bool allowSwitchOff = false;

    /// The toggle that is on, or null.
    Toggle* activeToggle() const;
    /// Switches every toggle off (notifying them) when switching off is allowed.
    void setAllTogglesOff();
    /// The toggles that joined, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return members; }

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void toggledOn(Toggle& t, bool notify);
    std::vector<Toggle*> members;
};

/// An on/off control. Its check graphic is shown while it is on.
class Toggle : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    /// Called with the new value whenever it changes (by the player or by code).
    Listeners<bool> onValueChanged;
    /// Shown while on (usually a check mark or highlight).
    ObjectRef<Graphic> graphic;

    bool isOn() const { return on; }
    /// Changes the value; `notify` false changes it silently. In a group,
    /// switching on switches the group's other toggle off.
    void setIsOn(bool value, bool notify = true);
    /// Joins a group (null leaves it).
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return groupRef.get(); }
    /// Joins the first toggle group among its ancestors, if any.
    void joinGroupInParents();

    void onPointerDown(const UiPointerEvent& e) override;
    void onPointerUp(const UiPointerEvent& e) override;
    void onPointerClick(const UiPointerEvent& e) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void apply(bool value, bool notify);
    bool on = false;
    ObjectRef<ToggleGroup> groupRef;
};

}  // namespace engine
