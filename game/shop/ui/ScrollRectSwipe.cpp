/*
 * Snaps a horizontal scroll view to whole pages. A drag is either handed to the parent or kept for
 * its whole length; a kept one records recent content positions, and its release projects the
 * inertia in Swipe to pick a page. ChangePage sets the target and either jumps there or lets
 * LateUpdate ease towards it. Content moves left as the index grows, so page 2 at width 400 lies
 * at x = -800.
 */
#include "game/shop/ui/ScrollRectSwipe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Rounding.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Pelkin::Visual::UI {

using engine::UiSystem;

int ScrollRectSwipe::CountActivePages() const {
    const engine::RectTransform* c = content.get();
    if (!c) return 0;
    int count = 0;
    for (const engine::Transform* child : c->children()) count += child->gameObject().activeInHierarchy() ? 1 : 0;
    return count;
}

// Relies on activeChildCount being fresh, so callers run CountActivePages first. Assumes equally
// wide pages that fill the content; 0 means that there is nothing to page through.
float ScrollRectSwipe::PageWidth() const {
    const engine::RectTransform* c = content.get();
    if (!c || activeChildCount <= 0) return 0.f;
    return c->rect().width / static_cast<float>(activeChildCount);
}

void ScrollRectSwipe::onBeginDrag(const engine::UiPointerEvent& e) {
    routeToParent = false;
    ownDrag = false;
    if (!m_Interactable) return;
    const glm::vec2 d = e.position - e.pressPosition;
    // A drag mainly across the disabled axis goes to the parent: with only horizontal on, a move
    // of (10, 40) is routed and (40, 10) is kept. Ties are kept.
    routeToParent = (!horizontal && std::abs(d.x) > std::abs(d.y)) || (!vertical && std::abs(d.x) < std::abs(d.y));
    if (routeToParent) {
        UiSystem::sendDragToParent(*this, UiSystem::DragPhase::Begin, e);
        return;
    }
    ownDrag = true;
    // Grabbing the content stops a running page animation, which would otherwise pull against the
    // drag.
    animating = false;
    ScrollRect::onBeginDrag(e);
    if (m_Swipe) {
        activeChildCount = CountActivePages();
        const float width = PageWidth();
        // Starting position in pages, negative to the right: -800 at width 400 gives -2. Swipe
        // limits the release to one page either side of it.
        currentItemPositionIndex = content && width > 0.f ? content->anchoredPosition() / width : glm::vec2(0.f);
        previousTimePositions.clear();
    }
}

void ScrollRectSwipe::onDrag(const engine::UiPointerEvent& e) {
    if (routeToParent) {
        UiSystem::sendDragToParent(*this, UiSystem::DragPhase::Move, e);
        return;
    }
    if (!ownDrag) return;
    ScrollRect::onDrag(e);
    if (m_Swipe && content) {
        // Drops the oldest sample so that speed reflects only the latest moves.
        if (static_cast<int>(previousTimePositions.size()) >= std::max(m_QueueSize, 1))
            previousTimePositions.pop_front();
        previousTimePositions.emplace_back(content->anchoredPosition(), engine::Time::unscaledTime());
    }
}

void ScrollRectSwipe::onEndDrag(const engine::UiPointerEvent& e) {
    if (routeToParent) {
        UiSystem::sendDragToParent(*this, UiSystem::DragPhase::End, e);
        routeToParent = false;
        return;
    }
    if (!ownDrag) return;
    ownDrag = false;
    ScrollRect::onEndDrag(e);
    if (m_Swipe) Swipe();
}

void ScrollRectSwipe::Swipe() {
    if (!horizontal || !content) return;
    std::vector<std::pair<glm::vec2, double>> samples(previousTimePositions.begin(), previousTimePositions.end());
    previousTimePositions.clear();
    const float x = content->anchoredPosition().x;
    const float r = decelerationRate;
    double dt = 0.0;
    double v = 0.0;
    if (samples.size() >= 2) {
        dt = samples.back().second - samples.front().second;
        double sum = 0.0;
        int intervals = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const double step = samples[i].second - samples[i - 1].second;
            // Two moves inside one frame share a time stamp and say nothing about speed.
            if (step <= 0.0) continue;
            sum += (samples[i].first.x - samples[i - 1].first.x) / step;
            ++intervals;
        }
        // Average speed over the usable intervals, damped by the deceleration rate raised to the
        // sampled time.
        if (intervals > 0) v = sum / intervals * std::pow(r, dt);
    }
    if (std::abs(v) < 1.0) v = 0.0;
    double p = x + v * dt;
    // Caps the projection; the default ratio 0.025 gives 12.975, so at most 13 steps.
    const float limit = m_AccuracyRatio * 479.f + 1.f;
    for (int i = 0; std::abs(v) > 1.0 && static_cast<float>(i) < limit; ++i) {
        v *= std::pow(r, dt);
        if (std::abs(v) < 1.0) v = 0.0;
        p += v * dt;
    }
    activeChildCount = CountActivePages();
    const float width = PageWidth();
    // Also covers zero active pages, for which the clamp below would have its bounds reversed.
    if (width <= 0.f) return;
    const int n = engine::roundHalfToEven(x / width);
    int step = 0;
    // A projection longer than one page turns the page in the direction of the drag, even if the
    // content has not passed the halfway point.
    if (std::abs(p - x) > width && samples.size() >= 2) {
        const float moved = samples.back().first.x - samples.front().first.x;
        step = moved > 0.f ? 1 : (moved < 0.f ? -1 : 0);
    }
    const int began = engine::roundHalfToEven(currentItemPositionIndex.x);
    // With three pages of width 1000, a drag from -1000 released at -1300 rounds to -1; a fast
    // flick left makes it -2, which is page 2.
    int position = std::clamp(n + step, began - 1, began + 1);
    position = std::clamp(position, -(activeChildCount - 1), 0);
    ChangePage(-position, false);
}

void ScrollRectSwipe::ChangePage(int index, bool instant) {
    if (!horizontal || !content) {
        OnPageChanged.raise(index);
        return;
    }
    // Page widths come from the content's rectangle, so its layout must be current before they are
    // read.
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(*content);
    activeChildCount = CountActivePages();
    index = index < 0 ? 0 : std::min(index, std::max(activeChildCount - 1, 0));
    targetPosition = {-PageWidth() * static_cast<float>(index), content->anchoredPosition().y};
    CurrentPage = index;
    animating = false;
    stopMovement();
    if (instant) {
        const bool moved = content->anchoredPosition() != targetPosition;
        setContentAnchoredPosition(targetPosition);
        if (moved && m_ResetVerticalScrollOnSwipe)
            for (ScrollRectSwipe* child : m_ScrollRectSwipeChilds)
                if (child && child->vertical) child->setNormalizedPosition({child->normalizedPosition().x, 1.f});
    } else {
        animating = true;
    }
    // Raised as soon as the target is set; an animated move is still under way then.
    OnPageChanged.raise(index);
}

void ScrollRectSwipe::LateUpdate() {
    ScrollRect::LateUpdate();
    if (!animating || !content) return;
    glm::vec2 position = content->anchoredPosition();
    const float distance = std::abs(targetPosition.x - position.x);
    if (distance <= 0.05f) {
        animating = false;
        return;
    }
    // Covers a fixed share of the remaining distance each frame, so the move slows as it nears the
    // page; within 5 units it snaps.
    position.x += (targetPosition.x - position.x) * std::clamp(decelerationRate, 0.f, 1.f);
    if (std::abs(targetPosition.x - position.x) < 5.f) {
        position.x = targetPosition.x;
        animating = false;
    }
    stopMovement();
    setContentAnchoredPosition(position);
}

}  // namespace Pelkin::Visual::UI
