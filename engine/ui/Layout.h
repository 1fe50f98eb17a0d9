#pragma once

#include "engine/ui/UiComponent.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;

/// Where children sit inside a group's padded rectangle (and where text sits in a label).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Fraction along x (0 left .. 1 right) and from the top along y (0 top .. 1 bottom).
glm::vec2 anchorFraction(TextAnchor anchor);

/// Inner margins of a layout group.
struct Padding {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

/// Something that knows the size it would like (labels, layout groups).
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual glm::vec2 preferredLayoutSize() const = 0;
};

/// Overrides what layout groups read from one child. Negative values are unset.
class LayoutElement : public UiComponent {
public:
    LayoutElement() : UiComponent(LayoutElementRole) {}
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    /// Share of the surplus space the child takes (0 or unset: none).
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;
    /// Left out of its parent's layout.
    bool ignoreLayout = false;
};

/// The size a layout group would give `child` when it controls it.
glm::vec2 preferredSizeOf(const RectTransform& child);

/// Base of the groups that place their active children each frame (after
/// LateUpdate, parents before children) or at once with forceRebuild.
class LayoutGroup : public UiComponent, public LayoutSource {
public:
    LayoutGroup() : UiComponent(LayoutGroupRole) {}
    const LayoutSource* asLayoutSource() const override { return this; }
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void applyLayout() = 0;

protected:
    RectTransform& ownRect() const;
    /// The active, laid-out children in sibling order (reuses a member list).
    const std::vector<RectTransform*>& layoutChildren() const;
    /// preferredSizeOf(layoutChildren()[i]), from what the last layoutChildren() found.
    glm::vec2 preferredSizeOfChild(std::size_t i) const;
    /// The flexible share of layoutChildren()[i] along `axis` (negative: unset).
    float flexibleOfChild(std::size_t i, int axis) const;
    /// Puts a child at `position` from the top-left inner corner along `axis`
    /// (y grows downwards) with `size`.
    static void placeChild(RectTransform& child, int axis, float position, float size);

private:
    // What a child brings to the layout; found again only after the scene's structure changed, while the
    // values behind the pointers (an element's sizes, a label's text) are read afresh on every use.
    struct ChildInfo {
        RectTransform* rect;
        const LayoutElement* element;
        const LayoutSource* source;
    };
    mutable std::vector<ChildInfo> candidates;  // active rectangle children
    mutable std::vector<const ChildInfo*> laidOut;
    mutable std::uint64_t candidatesSeenAt = 0;
    mutable std::vector<RectTransform*> childCache;
};

/// Lines its children up along x (Horizontal) or y (Vertical).
class AxisLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    /// The group sets its children's width / height from their preferred sizes.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Children share surplus space along the axis / fill the cross axis.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void applyLayout() override;
    glm::vec2 preferredLayoutSize() const override;

protected:
    explicit AxisLayoutGroup(int axis) : axis(axis) {}

private:
    int axis;
};

class HorizontalLayoutGroup : public AxisLayoutGroup {
public:
    HorizontalLayoutGroup() : AxisLayoutGroup(0) {}
};

class VerticalLayoutGroup : public AxisLayoutGroup {
public:
    VerticalLayoutGroup() : AxisLayoutGroup(1) {}
};

/// Places children in a grid of equal cells, row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    /// Columns and rows the current children take.
    glm::ivec2 gridShape() const;
    void applyLayout() override;
    glm::vec2 preferredLayoutSize() const override;
};

/// Sizes its own rectangle to its layout group's preferred size (scroll contents).
class ContentSizeFitter : public UiComponent {
public:
    ContentSizeFitter() : UiComponent(FitterRole) {}
    bool fitWidth = false;
    bool fitHeight = true;
    void apply();
    void fitRect() override { apply(); }

private:
    const LayoutSource* source = nullptr;  // found again after the scene's structure changed
    std::uint64_t sourceSeenAt = 0;
};

/// Runs the layouts of a subtree at once, without waiting for the frame's pass.
class LayoutRebuilder {
public:
    static void forceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
