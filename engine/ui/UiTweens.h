#pragma once

// Tween shortcuts of UI values, over the generic getter/setter value tween.
// Each tween is bound to its component (destroying the object kills it) and
// reads the current value when it starts.

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;

/// Moves the anchored position to `end`.
Tween tweenAnchoredPosition(RectTransform& r, glm::vec2 end, float duration);
/// Moves one axis of the anchored position.
Tween tweenAnchoredPositionX(RectTransform& r, float end, float duration);
Tween tweenAnchoredPositionY(RectTransform& r, float end, float duration);
/// Runs a filled image's amount to `end` (0..1).
Tween tweenFillAmount(Image& image, float end, float duration);
/// Fades a canvas group's alpha to `end`.
Tween tweenAlpha(CanvasGroup& group, float end, float duration);

}  // namespace engine
