/*
 * Moves a content rectangle under a viewport, by drags and by its own speed between them.
 * onBeginDrag records the start points, onDrag places the content from them, and LateUpdate
 * samples the speed during a drag and then glides or springs the content after release.
 * calculateOffset supplies the correction that brings content back inside, for dragging, springing
 * and clamping alike. Moves go through setContentAnchoredPosition, which keeps locked axes still
 * and tells the listeners.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Resistance of an elastic overshoot: grows ever slower towards the view size.
float rubber(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // An overshoot of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the result
    // keeps the sign of the input and stays below the view size.
    return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0.f ? -1.f : 1.f);
}

// The critically damped spring step towards 0 used for the elastic return.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // The polynomial approximates e^x (2.715 at x = 1), so this factor decays smoothly and stays
    // between 0 and 1 even for a long frame.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True once the step reaches or passes the target from either side; it then lands exactly
    // there with zero velocity, so the spring does not swing past. The division needs a dt above
    // zero, which LateUpdate ensures.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return *v;
    return static_cast<RectTransform&>(transform());
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    const UiRect r = viewRect().rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    const RectTransform& v = viewRect();
    // Starts inside out so that the first corner sets both ends; taking all four corners also
    // covers content that is scaled or rotated against the view.
    Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec3& corner : c->worldCorners()) {
        const glm::vec2 p = v.worldToLocalPoint(glm::vec2(corner));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

glm::vec2 ScrollRect::calculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Bounds view = viewBounds();
    Bounds c = contentBounds();
    // The delta lets callers test a position before moving the content there.
    c.min += delta;
    c.max += delta;
    const glm::vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        // Content smaller than the view rests where its pivot says.
        const float excess = (view.max[axis] - view.min[axis]) - (c.max[axis] - c.min[axis]);
        float lo = c.min[axis], hi = c.max[axis];
        // Pads the content to the view's size, split by the pivot: a view of 100 and content of 40
        // with pivot 0.5 get 30 on each side, so the content rests centred.
        if (excess > 0.f) {
            lo -= excess * pivot[axis];
            hi += excess * (1.f - pivot[axis]);
        }
        // With a view of 0..100 and content at 10..310 the offset is -10, which brings the left
        // edge back to the view's edge.
        if (lo > view.min[axis])
            offset[axis] = view.min[axis] - lo;
        else if (hi < view.max[axis])
            offset[axis] = view.max[axis] - hi;
    }
    return offset;
}

void ScrollRect::setContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    // A locked axis takes its current value, so a drag or a spring cannot move it.
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    // An unchanged position returns before the listeners are called; otherwise they run after the
    // move and receive the new place.
    if (position == c->anchoredPosition()) return;
    c->setAnchoredPosition(position);
    onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::onBeginDrag(const UiPointerEvent& e) {
    if (!content || !isActiveAndEnabled()) return;
    dragging = true;
    speed = glm::vec2(0.f);
    // From where the finger went down, so the content keeps up with it
    // through the drag threshold.
    pointerStart = viewRect().worldToLocalPoint(e.pressPosition);
    contentStart = content->anchoredPosition();
    // Makes the first LateUpdate of the drag only record a position, so the catch-up jump over the
    // drag threshold does not count as speed.
    hasPrevious = false;
}

void ScrollRect::onDrag(const UiPointerEvent& e) {
    if (!dragging || !content) return;
    const glm::vec2 local = viewRect().worldToLocalPoint(e.position);
    // Measured from the drag's start rather than the last event, so resistance applied on one
    // event does not build up on the next.
    glm::vec2 position = contentStart + (local - pointerStart);
    // Where the content would be, relative to where it is now.
    const glm::vec2 offset = calculateOffset(position - content->anchoredPosition());
    // This puts the content exactly at the edge, which is all that clamped movement needs; elastic
    // movement then gives back part of the overshoot.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 size = viewBounds().max - viewBounds().min;
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.f) position[axis] -= rubber(offset[axis], size[axis]);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::onEndDrag(const UiPointerEvent&) { dragging = false; }

void ScrollRect::OnDisable() {
    // Without this, content disabled in mid-drag would still count as held when enabled again, and
    // LateUpdate would not spring it back.
    dragging = false;
    speed = glm::vec2(0.f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.f) return;
    const glm::vec2 offset = calculateOffset();
    if (!dragging && (offset != glm::vec2(0.f) || speed != glm::vec2(0.f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float v = speed[axis];
                // The speed left from the drag or glide goes in as the spring's starting velocity,
                // so content that runs over the edge slows and returns without a jolt.
                position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], v, elasticity, dt);
                if (std::abs(v) < 1.f) v = 0.f;
                speed[axis] = v;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135 a speed of 1000 falls to about 367 after half a second, in however many
                // frames.
                speed[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(speed[axis]) < 1.f) speed[axis] = 0.f;
                position[axis] += speed[axis] * dt;
            } else {
                speed[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checks the new position before it is applied, so clamped content is not shown past
            // the edge; the speed of a corrected axis is dropped.
            const glm::vec2 clampOffset = calculateOffset(position - c->anchoredPosition());
            position += clampOffset;
            for (int axis = 0; axis < 2; ++axis)
                if (clampOffset[axis] != 0.f) speed[axis] = 0.f;
        }
        setContentAnchoredPosition(position);
    }
    if (dragging && inertia) {
        // Follow the drag's speed so a release keeps it.
        const glm::vec2 now = c->anchoredPosition();
        // Blends in a share of the newest speed, 0.2 for a 0.02 s frame and all of it from 0.1 s,
        // which smooths out uneven pointer events.
        if (hasPrevious) speed = glm::mix(speed, (now - previousPosition) / dt, std::min(dt * 10.f, 1.f));
        previousPosition = now;
        hasPrevious = true;
    } else {
        previousPosition = c->anchoredPosition();
        hasPrevious = true;
    }
}

glm::vec2 ScrollRect::normalizedPosition() const {
    if (!content) return glm::vec2(0.f);
    const Bounds view = viewBounds();
    const Bounds c = contentBounds();
    glm::vec2 out(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (c.max[axis] - c.min[axis]) - (view.max[axis] - view.min[axis]);
        // Content of 300 in a view of 100 has a range of 200; with its lower edge 50 below the
        // view's this gives 0.25. Content that fits has no range and reports just 0 or 1.
        out[axis] = range <= 0.f ? (c.min[axis] > view.min[axis] ? 1.f : 0.f) : (view.min[axis] - c.min[axis]) / range;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 value) {
    RectTransform* c = content.get();
    if (!c) return;
    const Bounds view = viewBounds();
    const Bounds b = contentBounds();
    glm::vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (b.max[axis] - b.min[axis]) - (view.max[axis] - view.min[axis]);
        if (range <= 0.f) continue;
        // The inverse of normalizedPosition: 0.25 of a range of 200 wants the content's lower edge
        // 50 below the view's. Axes without a range keep their position.
        const float wantedMin = view.min[axis] - value[axis] * range;
        position[axis] += wantedMin - b.min[axis];
    }
    speed = glm::vec2(0.f);
    setContentAnchoredPosition(position);
}

}  // namespace engine
