#pragma once

#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// An axis-aligned rectangle in a transform's local space.
struct UiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// The transform of UI objects: a rectangle placed inside its parent's
/// rectangle by anchors (fractions of the parent), a pivot (fraction of its
/// own size), an anchored position (pivot offset from the anchor point) and a
/// size delta (size beyond the anchors' span). World units of a screen canvas
/// are screen pixels, origin bottom left, y up.
class RectTransform : public Transform {
public:
    /// Makes an active UI object with a rectangle under `parent`.
    static RectTransform& create(std::string name, Transform* parent = nullptr);

    glm::vec2 anchorMin() const { return anchorMinValue; }
    void setAnchorMin(glm::vec2 value);
    glm::vec2 anchorMax() const { return anchorMaxValue; }
    void setAnchorMax(glm::vec2 value);
    /// Sets both anchors at once.
    void setAnchors(glm::vec2 min, glm::vec2 max);
    /// Fraction of the own rectangle that sits on the anchored position.
    glm::vec2 pivot() const { return pivotValue; }
    void setPivot(glm::vec2 value);
    /// Offset of the pivot from the anchor reference point, in parent units.
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 value);
    /// Size minus the span of the anchors in the parent.
    glm::vec2 sizeDelta() const { return sizeDeltaValue; }
    void setSizeDelta(glm::vec2 value);
    /// Lower-left corner relative to the lower-left anchor.
    glm::vec2 offsetMin() const;
    void setOffsetMin(glm::vec2 value);
    /// Upper-right corner relative to the upper-right anchor.
    glm::vec2 offsetMax() const;
    void setOffsetMax(glm::vec2 value);
    /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void setSizeWithCurrentAnchors(int axis, float size);
    /// Stretches to the parent's rectangle with the given inset (anchors 0..1).
    void stretchToParent(float inset = 0.f);

    /// The rectangle in local space; its origin is the pivot.
    UiRect rect() const;
    /// Width and height.
    glm::vec2 size() const;
    /// World corners: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> worldCorners() const;
    /// A world point (screen pixels, y up) in this rectangle's local plane.
    glm::vec2 worldToLocalPoint(glm::vec2 world) const;
    /// Whether a world point falls inside the rectangle.
    bool containsWorldPoint(glm::vec2 world) const;

    /// Re-reads the parent's rectangle (the parent's size changed by other means).
    void refresh();

protected:
    void onParentChanged(bool keptWorldPose) override;

private:
    UiRect parentRect() const;
    glm::vec2 referencePoint(const UiRect& parent) const;
    void apply(bool keepAnchored);
    void refreshChildren();

    glm::vec2 anchorMinValue{0.5f};
    glm::vec2 anchorMaxValue{0.5f};
    glm::vec2 pivotValue{0.5f};
    glm::vec2 sizeDeltaValue{100.f};
    // Anchor reference point last applied, in parent space: the anchored
    // position is the local position minus this, so moves made through the
    // plain transform (world moves, tweens) show in the anchored position.
    glm::vec2 reference{0.f};
    glm::vec2 appliedSize{100.f};
    glm::vec2 appliedPivot{0.5f};
    // The parent as a rectangle (null when it has none), found again only
    // after the scene's structure changed: size() asks for it many times a frame.
    mutable const RectTransform* parentRectTransform = nullptr;
    mutable std::uint64_t parentSeenAt = 0;
};

}  // namespace engine
