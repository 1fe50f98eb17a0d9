/*
 * Lays out a rectangle inside its parent's: the anchors pick a span and a reference point there,
 * and the size delta is added to the span. Setters that change anchors, pivot or size store the
 * new values and call apply, which shifts the local position along with the reference point and
 * passes a changed size or pivot down to child rectangles. The size is worked out on each call,
 * while the reference and the applied size are stored and follow only when a layout step runs.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform& RectTransform::create(std::string name, Transform* parent) {
    GameObject& object = GameObject::create(std::move(name), parent);
    return object.useTransform<RectTransform>();
}

UiRect RectTransform::parentRect() const {
    const std::uint64_t now = GameObject::structureVersion();
    if (parentSeenAt != now) {
        // The cast gives null both without a parent and under a plain Transform; the parent then
        // counts as an empty rectangle and size() is just the size delta.
        parentRectTransform = dynamic_cast<const RectTransform*>(parent());
        parentSeenAt = now;
    }
    return parentRectTransform ? parentRectTransform->rect() : UiRect{};
}

glm::vec2 RectTransform::referencePoint(const UiRect& p) const {
    // Example for one axis: a parent from -100 to 100 with anchors 0 and 1 and pivot 0.25 gives
    // -100 + 200 * 0.25 = -50.
    return p.min() + p.size() * glm::mix(anchorMinValue, anchorMaxValue, pivotValue);
}

UiRect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivotValue.x * s.x, -pivotValue.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::size() const {
    return parentRect().size() * (anchorMaxValue - anchorMinValue) + sizeDeltaValue;
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(localPosition()) - reference; }

void RectTransform::apply(bool keepAnchored) {
    // Must be read before the reference is replaced, because it is measured from the old one.
    const glm::vec2 anchored = anchoredPosition();
    reference = referencePoint(parentRect());
    if (keepAnchored) setLocalPosition(glm::vec3(reference + anchored, localPosition().z));
    refreshChildren();
}

void RectTransform::refreshChildren() {
    const glm::vec2 s = size();
    // Children depend on this rectangle only through its size and pivot, so the walk down the tree
    // can stop here.
    if (s == appliedSize && pivotValue == appliedPivot) return;
    appliedSize = s;
    appliedPivot = pivotValue;
    for (Transform* child : children())
        if (auto* r = dynamic_cast<RectTransform*>(child)) r->refresh();
}

void RectTransform::refresh() { apply(true); }

void RectTransform::setAnchoredPosition(glm::vec2 value) {
    setLocalPosition(glm::vec3(reference + value, localPosition().z));
}

void RectTransform::setAnchorMin(glm::vec2 value) {
    anchorMinValue = value;
    apply(true);
}

void RectTransform::setAnchorMax(glm::vec2 value) {
    anchorMaxValue = value;
    apply(true);
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMinValue = min;
    anchorMaxValue = max;
    apply(true);
}

void RectTransform::setPivot(glm::vec2 value) {
    pivotValue = value;
    apply(true);
}

void RectTransform::setSizeDelta(glm::vec2 value) {
    sizeDeltaValue = value;
    apply(true);
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDeltaValue * pivotValue; }

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDeltaValue * (glm::vec2(1.f) - pivotValue);
}

void RectTransform::setOffsetMin(glm::vec2 value) {
    // Moves one corner and leaves the other: with size delta 100, pivot 0.5 and offsetMin going
    // from -50 to -30, the delta becomes 80, the position moves by 10 and offsetMax stays 50.
    const glm::vec2 offset = value - offsetMin();
    sizeDeltaValue -= offset;
    setLocalPosition(localPosition() + glm::vec3(offset * (glm::vec2(1.f) - pivotValue), 0.f));
    apply(true);
}

void RectTransform::setOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMax();
    sizeDeltaValue += offset;
    setLocalPosition(localPosition() + glm::vec3(offset * pivotValue, 0.f));
    apply(true);
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float value) {
    const glm::vec2 span = parentRect().size() * (anchorMaxValue - anchorMinValue);
    glm::vec2 delta = sizeDeltaValue;
    // With a 400 wide parent and anchors 0.25 and 0.75 the span is 200, so a wanted width of 150
    // stores a delta of -50.
    delta[axis] = value - span[axis];
    setSizeDelta(delta);
}

void RectTransform::stretchToParent(float inset) {
    anchorMinValue = glm::vec2(0.f);
    anchorMaxValue = glm::vec2(1.f);
    sizeDeltaValue = glm::vec2(-2.f * inset);
    reference = referencePoint(parentRect());
    setLocalPosition(glm::vec3(reference, localPosition().z));
    apply(true);
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const glm::mat4 m = localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.f, 1.f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

glm::vec2 RectTransform::worldToLocalPoint(glm::vec2 world) const {
    return glm::vec2(worldToLocalMatrix() * glm::vec4(world, 0.f, 1.f));
}

bool RectTransform::containsWorldPoint(glm::vec2 world) const { return rect().contains(worldToLocalPoint(world)); }

void RectTransform::onParentChanged(bool keptWorldPose) {
    if (keptWorldPose) {
        // The transform already kept the pivot's place and the world scale;
        // keep the size too, so the rectangle covers the same pixels.
        const glm::vec2 kept = appliedSize;
        reference = referencePoint(parentRect());
        // The size comes from appliedSize because size() would measure the anchors' span in the
        // current parent.
        sizeDeltaValue = kept - parentRect().size() * (anchorMaxValue - anchorMinValue);
        refreshChildren();
    } else {
        apply(true);
    }
}

}  // namespace engine
