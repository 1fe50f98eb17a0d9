#pragma once

#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"

#include <deque>
#include <utility>
#include <vector>

namespace Pelkin::Visual::UI {

/// A horizontal pager: a scroll view whose release snaps to a page (at most
/// one page from where the drag began), with drags across its axis handed to
/// the enclosing scroll views.
class ScrollRectSwipe : public engine::ScrollRect {
public:
    /// Drags are ignored while false.
    bool m_Interactable = true;
    /// Releasing a drag snaps to a page.
    bool m_Swipe = true;
    /// Bounds the inertia projection of a release.
    float m_AccuracyRatio = 0.025f;
    /// Recent content positions kept during a drag.
    int m_QueueSize = 10;
    /// Nested vertical pagers go back to their top on a page change.
    bool m_ResetVerticalScrollOnSwipe = true;
    /// Nested pagers.
    std::vector<ScrollRectSwipe*> m_ScrollRectSwipeChilds;
    /// Current page index.
    int CurrentPage = 0;
    /// Raised with the page index after every page change request.
    engine::Event<int> OnPageChanged;

    /// Goes to page `index` (clamped to the active pages), animated unless `instant`.
    void ChangePage(int index, bool instant);
    /// Number of active pages as last counted.
    int ActiveChildCount() const { return activeChildCount; }
    /// Whether a page animation is running.
    bool IsAnimating() const { return animating; }

    void onBeginDrag(const engine::UiPointerEvent& e) override;
    void onDrag(const engine::UiPointerEvent& e) override;
    void onEndDrag(const engine::UiPointerEvent& e) override;

protected:
    void LateUpdate() override;

private:
    void Swipe();
    int CountActivePages() const;
    float PageWidth() const;

    bool routeToParent = false;
    bool ownDrag = false;
    glm::vec2 currentItemPositionIndex{0.f};
    std::deque<std::pair<glm::vec2, double>> previousTimePositions;
    int activeChildCount = 0;
    bool animating = false;
    glm::vec2 targetPosition{0.f};
};

}  // namespace Pelkin::Visual::UI
