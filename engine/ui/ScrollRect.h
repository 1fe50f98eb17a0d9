#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/UiEvents.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

/// What happens when content is dragged past the viewport's edges.
enum class MovementType {
    Unrestricted,  ///< goes anywhere
    Elastic,       ///< stretches with resistance and springs back on release
    Clamped,       ///< stops at the edges
};

/// A scroll view: dragging moves a content rectangle inside a viewport (its
/// own rectangle unless set); on release it keeps moving with inertia and,
/// when elastic, springs back inside. The drag handlers are virtual so a
/// pager can snap, and sendDragToParent hands a drag to an enclosing view.
class ScrollRect : public Component, public DragHandler {
public:
    ObjectRef<RectTransform> content;
    /// The visible area; its own rectangle when unset.
    ObjectRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back (elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity kept after one second.
    float decelerationRate = 0.135f;
    /// Called with the normalized position whenever the content moves.
    Listeners<glm::vec2> onValueChanged;

    /// Content velocity in viewport units per second.
    glm::vec2 velocity() const { return speed; }
    void setVelocity(glm::vec2 v) { speed = v; }
    bool isDragging() const { return dragging; }
    /// 0..1 across the scrollable range (0 = left / bottom).
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 value);
    /// Stops any motion where the content is.
    void stopMovement() { speed = glm::vec2(0.f); }

    void onBeginDrag(const UiPointerEvent& e) override;
    void onDrag(const UiPointerEvent& e) override;
    void onEndDrag(const UiPointerEvent& e) override;

    /// How far the content must move (viewport units) to be back inside the viewport.
    glm::vec2 calculateOffset(glm::vec2 delta = glm::vec2(0.f)) const;

protected:
    void LateUpdate() override;
    void OnDisable() override;
    RectTransform& viewRect() const;
    /// Moves the content to an anchored position and tells the listeners.
    void setContentAnchoredPosition(glm::vec2 position);

private:
    struct Bounds {
        glm::vec2 min{0.f}, max{0.f};
    };
    Bounds contentBounds() const;
    Bounds viewBounds() const;

    bool dragging = false;
    glm::vec2 speed{0.f};
    glm::vec2 pointerStart{0.f};
    glm::vec2 contentStart{0.f};
    glm::vec2 previousPosition{0.f};
    bool hasPrevious = false;
};

}  // namespace engine
