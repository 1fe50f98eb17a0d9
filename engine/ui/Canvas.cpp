/*
 * Turns a usable area into a canvas scale and finds the outermost canvas by following parent
 * links; enabling and disabling a canvas adds it to and removes it from UiSystem.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactorFor(glm::vec2 area) const {
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || area.x <= 0.f || area.y <= 0.f) return 1.f;
    if (scaleMode == ScaleMode::Expand) return std::min(area.x / referenceResolution.x, area.y / referenceResolution.y);
    const float w = std::log2(area.x / referenceResolution.x);
    const float h = std::log2(area.y / referenceResolution.y);
    // Mixing logarithms lets opposite ratios cancel: double width and half height give w = 1 and h
    // = -1, so a match of 0.5 yields exp2(0) = 1, where averaging the ratios would give 1.25.
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvasOf(const Transform& start) {
    Canvas* found = nullptr;
    // Later hits overwrite earlier ones, so the outermost canvas wins.
    for (const Transform* t = &start; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

Transform& Canvas::rootCanvasTransform(Transform& t) {
    Canvas* c = rootCanvasOf(t);
    return c ? c->transform() : t;
}

void Canvas::OnEnable() { UiSystem::registerCanvas(*this); }
void Canvas::OnDisable() { UiSystem::unregisterCanvas(*this); }

}  // namespace engine
