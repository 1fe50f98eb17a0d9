/*
 * Slides a rectangle across another one and repeats. The start hook works out both end points from
 * the two widths, and each update blends between them by elapsed time.
 */
#include "game/chestroom/Shine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <glm/common.hpp>

namespace Pelkin::Meta::RVModules {

void Shine::Start() {
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    const engine::RectTransform* main = mainRectTransform.get();
    const engine::RectTransform* own = rectTransform.get();
    if (!main || !own) return;
    const glm::vec3 p = main->localPosition();
    // Half of both widths together: 200 and 40 give 120, so with centred pivots the edges just
    // touch at either end.
    const float half = (main->size().x + own->size().x) * 0.5f;
    startPosition = {p.x - half, p.y, p.z};
    endPosition = {p.x + half, p.y, p.z};
    transform().setLocalPosition(startPosition);
}

void Shine::Update() {
    if (!animated) return;
    // The frame that overshoots still draws the clamped end position; the following one rewinds.
    if (currentTime > timeOfTravel) {
        currentTime = 0.f;
        transform().setLocalPosition(startPosition);
        return;
    }
    currentTime += engine::Time::deltaTime();
    normalizedValue = currentTime / timeOfTravel;
    transform().setLocalPosition(glm::mix(startPosition, endPosition, glm::clamp(normalizedValue, 0.f, 1.f)));
}

void Shine::Animated(bool isAnimated) {
    animated = isAnimated;
    transform().setLocalPosition(startPosition);
    currentTime = 0.f;
}

}  // namespace Pelkin::Meta::RVModules
