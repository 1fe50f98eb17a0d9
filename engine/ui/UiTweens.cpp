/*
 * Builds value tweens for UI components. Each function gives Tween::to the component as its bound
 * object, a getter, a setter, the end value and the duration, and differs from the others only in
 * the property it reads and writes.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The getters and setters capture one pointer, so they fit in the pooled
// tween without a heap allocation.

Tween tweenAnchoredPosition(RectTransform& r, glm::vec2 end, float duration) {
    RectTransform* p = &r;
    return Tween::to(
        &r, [p] { return p->anchoredPosition(); }, [p](glm::vec2 v) { p->setAnchoredPosition(v); }, end, duration);
}

Tween tweenAnchoredPositionX(RectTransform& r, float end, float duration) {
    RectTransform* p = &r;
    return Tween::to(
        &r, [p] { return p->anchoredPosition().x; },
        [p](float v) {
            // The other axis is read at each step, so an X and a Y tween can run on one transform
            // together: if the Y tween has reached 30, setting x to 5 gives (5, 30).
            p->setAnchoredPosition({v, p->anchoredPosition().y});
        },
        end, duration);
}

Tween tweenAnchoredPositionY(RectTransform& r, float end, float duration) {
    RectTransform* p = &r;
    return Tween::to(
        &r, [p] { return p->anchoredPosition().y; },
        [p](float v) {
            p->setAnchoredPosition({p->anchoredPosition().x, v});
        },
        end, duration);
}

Tween tweenFillAmount(Image& image, float end, float duration) {
    Image* p = &image;
    return Tween::to(
        &image, [p] { return p->fillAmount(); }, [p](float v) { p->setFillAmount(v); }, end, duration);
}

Tween tweenAlpha(CanvasGroup& group, float end, float duration) {
    CanvasGroup* p = &group;
    return Tween::to(
        &group, [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, end, duration);
}

}  // namespace engine
