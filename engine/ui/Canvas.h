#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;
class Transform;

/// A screen-space UI root. A root canvas fills the screen: its rectangle is
/// the screen size divided by the scale factor, so a layout made for the
/// reference resolution fits any window. Canvases draw in ascending sort
/// order; a nested canvas draws with its root unless it overrides sorting.
class Canvas : public Component {
public:
    /// The resolution layouts are made for (portrait phone).
    glm::vec2 referenceResolution{1080.f, 1920.f};
    /// 0 scales with the width only, 1 with the height only; between, a
    /// logarithmic mix of both.
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw above and get pointers first.
    int sortOrder = 0;
    /// On a nested canvas: draw as its own layer at sortOrder.
    bool overrideSorting = false;

    /// The scale from canvas units to pixels for a screen of this size.
    float scaleFactorFor(glm::vec2 screen) const;
    /// The scale applied at the last UI update.
    float scaleFactor() const { return appliedScale; }
    /// Whether no canvas above it exists.
    bool isRootCanvas() const;

    /// The top-most canvas at or above `t`, or null when there is none.
    static Canvas* rootCanvasOf(const Transform& t);
    /// The transform of the root canvas above `t`, or `t` itself without one.
    static Transform& rootCanvasTransform(Transform& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float appliedScale = 1.f;
};

}  // namespace engine
