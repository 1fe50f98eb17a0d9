/*
 * Works out preferred sizes, places children in rows, columns and grids, and fits a rectangle to
 * its own content. A group first calls layoutChildren(), which fills the lists that
 * preferredSizeOfChild() and flexibleOfChild() index into, then writes each child's slot through
 * placeChild(). Groups are layout sources themselves, so preferred sizes are gathered through
 * nested groups. Component lookups are cached against GameObject::structureVersion(), while sizes
 * and flags are read anew.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Relies on the enum listing three columns per row: MiddleRight is 5, so x = (5 % 3) * 0.5 = 1 and
// y = (5 / 3) * 0.5 = 0.5.
glm::vec2 anchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

namespace {

// The first enabled component with a source wins, so component order decides when an object has
// several.
const LayoutSource* layoutSourceOf(const GameObject& object) {
    const auto& list = object.components();
    for (std::size_t i = 1; i < list.size(); ++i)
        if (UiComponent* u = asUi(list[i].get()); u && u->enabled())
            if (const LayoutSource* s = u->asLayoutSource()) return s;
    return nullptr;
}

// Without a source, the child's current size counts as preferred. Each axis is overridden on its
// own, and 0 counts as set: a 120 x 40 label with preferredWidth 200 gives 200 x 40.
glm::vec2 preferredFrom(const RectTransform& child, const LayoutSource* source, const LayoutElement* e) {
    glm::vec2 size = source ? source->preferredLayoutSize() : child.size();
    if (e) {
        if (e->preferredWidth >= 0.f) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.f) size.y = e->preferredHeight;
    }
    return size;
}

}  // namespace

glm::vec2 preferredSizeOf(const RectTransform& child) {
    return preferredFrom(child, layoutSourceOf(child.gameObject()),
                         findUi<LayoutElement>(child.gameObject(), UiComponent::LayoutElementRole));
}

RectTransform& LayoutGroup::ownRect() const { return static_cast<RectTransform&>(transform()); }

const std::vector<RectTransform*>& LayoutGroup::layoutChildren() const {
    const std::uint64_t now = GameObject::structureVersion();
    if (candidatesSeenAt != now) {
        candidatesSeenAt = now;
        candidates.clear();
        for (Transform* t : transform().children()) {
            auto* r = dynamic_cast<RectTransform*>(t);
            if (!r || !r->gameObject().activeSelf()) continue;
            candidates.push_back({r, findUi<LayoutElement>(r->gameObject(), UiComponent::LayoutElementRole),
                                  layoutSourceOf(r->gameObject())});
        }
    }
    // ignoreLayout is a plain field that can change without a new structure version, so this
    // filter runs on every call. laidOut points into candidates, so it must be refilled after a
    // rebuild, and its indices match those of childCache.
    childCache.clear();
    laidOut.clear();
    for (const ChildInfo& c : candidates) {
        if (c.element && c.element->ignoreLayout) continue;
        childCache.push_back(c.rect);
        laidOut.push_back(&c);
    }
    return childCache;
}

glm::vec2 LayoutGroup::preferredSizeOfChild(std::size_t i) const {
    const ChildInfo& c = *laidOut[i];
    return preferredFrom(*c.rect, c.source, c.element);
}

float LayoutGroup::flexibleOfChild(std::size_t i, int axis) const {
    const LayoutElement* e = laidOut[i]->element;
    if (!e) return -1.f;
    return axis == 0 ? e->flexibleWidth : e->flexibleHeight;
}

// Pins both anchors of the axis to the left or top edge, which makes sizeDelta the plain size
// there. Setters run only on a difference, so a settled layout writes nothing.
void LayoutGroup::placeChild(RectTransform& child, int axis, float position, float size) {
    glm::vec2 aMin = child.anchorMin(), aMax = child.anchorMax();
    const float edge = axis == 0 ? 0.f : 1.f;
    aMin[axis] = aMax[axis] = edge;
    if (aMin != child.anchorMin() || aMax != child.anchorMax()) child.setAnchors(aMin, aMax);
    glm::vec2 delta = child.sizeDelta();
    if (delta[axis] != size) {
        delta[axis] = size;
        child.setSizeDelta(delta);
    }
    glm::vec2 anchored = child.anchoredPosition();
    // Turns the edge position into the pivot's, with y negated because it points up here: position
    // 10, size 40 and pivot 0.5 give -10 - 20 = -30.
    anchored[axis] = axis == 0 ? position + size * child.pivot().x : -position - size * (1.f - child.pivot().y);
    if (anchored != child.anchoredPosition()) child.setAnchoredPosition(anchored);
}

// ---- AxisLayoutGroup

glm::vec2 AxisLayoutGroup::preferredLayoutSize() const {
    const auto& kids = layoutChildren();
    glm::vec2 total(0.f);
    // Sizes add up along the axis and the largest counts across: 100 x 30 and 50 x 40 in a row
    // with spacing 10 need 160 x 40 before padding.
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const glm::vec2 p = preferredSizeOfChild(i);
        total[axis] += p[axis];
        total[1 - axis] = std::max(total[1 - axis], p[1 - axis]);
    }
    if (!kids.empty()) total[axis] += spacing * static_cast<float>(kids.size() - 1);
    total += glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    return total;
}

void AxisLayoutGroup::applyLayout() {
    const auto& kids = layoutChildren();
    if (kids.empty()) return;
    const glm::vec2 size = ownRect().size();
    const glm::vec2 inner(size.x - padding.left - padding.right, size.y - padding.top - padding.bottom);
    const glm::vec2 start(padding.left, padding.top);
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const int cross = 1 - axis;
    const glm::vec2 align = anchorFraction(childAlignment);

    float used = spacing * static_cast<float>(kids.size() - 1);
    float flexTotal = 0.f;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        used += control[axis] ? preferredSizeOfChild(i)[axis] : k->size()[axis];
        if (control[axis]) {
            const float f = flexibleOfChild(i, axis);
            // A child without a positive share still counts as 1 when the axis force-expands.
            flexTotal += f > 0.f ? f : (expand[axis] ? 1.f : 0.f);
        }
    }
    const float surplus = inner[axis] - used;
    float pos = start[axis];
    // Leftover space shifts the whole run only when no child takes it. With a negative surplus
    // nothing shrinks, and the children run past the far edge.
    if (surplus > 0.f && flexTotal <= 0.f) pos += surplus * align[axis];
    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        const glm::vec2 pref = preferredSizeOfChild(i);
        float along = control[axis] ? pref[axis] : k->size()[axis];
        if (control[axis] && surplus > 0.f && flexTotal > 0.f) {
            const float f = flexibleOfChild(i, axis);
            // Shares must be weighed as in the first loop to add up to the surplus: 100 spare
            // units with shares 1 and 3 add 25 and 75.
            along += surplus * (f > 0.f ? f : (expand[axis] ? 1.f : 0.f)) / flexTotal;
        }
        placeChild(*k, axis, pos, along);
        pos += along + spacing;

        // Read before placeChild() pins the cross anchors, so an uncontrolled child that was
        // stretched keeps its present size.
        float across = k->size()[cross];
        if (control[cross]) across = expand[cross] ? inner[cross] : pref[cross];
        placeChild(*k, cross, start[cross] + (inner[cross] - across) * align[cross], across);
    }
}

// ---- GridLayoutGroup

glm::ivec2 GridLayoutGroup::gridShape() const {
    const int n = static_cast<int>(layoutChildren().size());
    if (n == 0) return {0, 0};
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need 3 columns.
        columns = (n + rows - 1) / rows;
    } else {
        const float width = ownRect().size().x - padding.left - padding.right;
        // A row has one gap fewer than cells, so one is added before dividing: width 320, cells of
        // 100 and spacing 10 give 330 / 110 = 3. The 1e-3 keeps rounding from losing a column that
        // fits exactly.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    }
    // With fewer children than columns the grid narrows, so alignment works on the columns in use.
    columns = std::min(columns, n);
    return {columns, (n + columns - 1) / columns};
}

glm::vec2 GridLayoutGroup::preferredLayoutSize() const {
    const glm::ivec2 shape = gridShape();
    const glm::vec2 cells(shape);
    return {padding.left + padding.right + cells.x * cellSize.x + std::max(0.f, cells.x - 1.f) * spacing.x,
            padding.top + padding.bottom + cells.y * cellSize.y + std::max(0.f, cells.y - 1.f) * spacing.y};
}

void GridLayoutGroup::applyLayout() {
    const auto& kids = layoutChildren();
    // An empty grid has shape 0 x 0, which the column and row divisions below could not take.
    if (kids.empty()) return;
    const glm::ivec2 shape = gridShape();
    const glm::vec2 size = ownRect().size();
    const glm::vec2 inner(size.x - padding.left - padding.right, size.y - padding.top - padding.bottom);
    const glm::vec2 needed(static_cast<float>(shape.x) * cellSize.x + static_cast<float>(shape.x - 1) * spacing.x,
                           static_cast<float>(shape.y) * cellSize.y + static_cast<float>(shape.y - 1) * spacing.y);
    const glm::vec2 align = anchorFraction(childAlignment);
    const glm::vec2 start(padding.left + (inner.x - needed.x) * align.x, padding.top + (inner.y - needed.y) * align.y);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const int column = static_cast<int>(i) % shape.x;
        const int row = static_cast<int>(i) / shape.x;
        placeChild(*kids[i], 0, start.x + static_cast<float>(column) * (cellSize.x + spacing.x), cellSize.x);
        placeChild(*kids[i], 1, start.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---- ContentSizeFitter

void ContentSizeFitter::apply() {
    auto& r = static_cast<RectTransform&>(transform());
    if (sourceSeenAt != GameObject::structureVersion()) {
        sourceSeenAt = GameObject::structureVersion();
        source = layoutSourceOf(gameObject());
    }
    if (!source) return;
    const glm::vec2 preferred = source->preferredLayoutSize();
    // The tolerance keeps tiny rounding differences from resizing the rectangle on every call.
    if (fitWidth && std::abs(r.size().x - preferred.x) > 1e-3f) r.setSizeWithCurrentAnchors(0, preferred.x);
    if (fitHeight && std::abs(r.size().y - preferred.y) > 1e-3f) r.setSizeWithCurrentAnchors(1, preferred.y);
}

}  // namespace engine
