#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec3.hpp>

namespace Pelkin::Meta::RVModules {

/// A light sweep that crosses an element from just outside its left edge to just outside its right one,
/// over and over.
class Shine : public engine::Component {
public:
    /// Sweeping.
    bool animated = true;
    /// Seconds of one crossing.
    float timeOfTravel = 1.f;
    float currentTime = 0.f;
    float normalizedValue = 0.f;
    /// The element crossed; the sweep shares its parent's space.
    engine::ObjectRef<engine::RectTransform> mainRectTransform;
    /// The sweep's own rectangle.
    engine::ObjectRef<engine::RectTransform> rectTransform;
    glm::vec3 startPosition{0.f};
    glm::vec3 endPosition{0.f};

    /// Starts or stops the sweep, back at the start either way.
    void Animated(bool isAnimated);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Pelkin::Meta::RVModules
