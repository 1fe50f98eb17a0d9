#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

class Transform;

/// Fades and gates a whole subtree: the alphas of nested groups multiply;
/// interactable and blocksRaycasts hold only when every group above agrees
/// (up to a group that ignores its parents).
class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(GroupRole) {}
    /// Multiplies the alpha of everything below.
    float alpha = 1.f;
    /// Buttons, toggles and fields below react to the player.
    bool interactable = true;
    /// Graphics below can be hit by pointers.
    bool blocksRaycasts = true;
    /// Stops the walk up: groups above this one do not apply.
    bool ignoreParentGroups = false;

    /// What the groups at or above `t` allow, combined.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectAt(const Transform& t);
};

}  // namespace engine
