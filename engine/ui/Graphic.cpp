/*
 * Gives graphics their rectangle and a default hit test against it. The static cast in
 * rectTransform() relies on the object's transform being a RectTransform, which Awake() checks
 * once, logging an error if not.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return static_cast<RectTransform&>(transform()); }

bool Graphic::hitTestLocal(glm::vec2 local) const { return rectTransform().rect().contains(local); }

void Graphic::Awake() {
    if (!dynamic_cast<RectTransform*>(&transform()))
        Log::error("UI graphic on \"{}\": the object has no RectTransform (make it with RectTransform::create)",
                   gameObject().name());
}

}  // namespace engine
