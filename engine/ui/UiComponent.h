#pragma once

#include "engine/core/GameObject.h"

#include <cstdint>

namespace engine {

class LayoutSource;

/// Base of the components the UI walk looks at every frame. The walk tells
/// them apart by role bits with one cast per component, where a cast per
/// candidate type would dominate the frame on a busy screen.
class UiComponent : public Component {
public:
    enum Role : std::uint8_t {
        GraphicRole = 1,
        GroupRole = 2,
        SelectableRole = 4,
        MaskRole = 8,
        LayoutGroupRole = 16,
        FitterRole = 32,
        LayoutElementRole = 64,
    };
    std::uint8_t uiRole() const { return role; }
    /// The preferred-size source this component is, if any.
    virtual const LayoutSource* asLayoutSource() const { return nullptr; }
    /// Fitters (FitterRole) size or place their own rectangle here, before layout groups fill it.
    virtual void fitRect() {}

protected:
    explicit UiComponent(std::uint8_t role) : role(role) {}

private:
    std::uint8_t role;
};

/// The UI component behind `c`, or null (the transform and other components).
inline UiComponent* asUi(Component* c) { return dynamic_cast<UiComponent*>(c); }

/// The first enabled component of `object` with `role`, as T.
template <typename T>
T* findUi(const GameObject& object, UiComponent::Role role) {
    const auto& list = object.components();
    for (std::size_t i = 1; i < list.size(); ++i)  // the first one is the transform
        if (UiComponent* u = asUi(list[i].get()); u && (u->uiRole() & role) && u->enabled()) return static_cast<T*>(u);
    return nullptr;
}

}  // namespace engine
