/*
 * Walks from a transform to the root and folds each enabled group into one Effect; a disabled
 * group is skipped entirely, its ignoreParentGroups included.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::effectAt(const Transform& start) {
    Effect e;
    for (const Transform* t = &start; t; t = t->parent()) {
        const auto* g = t->gameObject().getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        // Tested after folding, so the group that stops the walk still applies itself.
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace engine
