#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;
class Transform;

/// A screen-space UI root. A root canvas covers the safe area
/// (engine/ui/SafeArea.h: the window less cut-outs and the banner, a centred
/// column on wide windows), scaled so a layout made for the reference
/// resolution fits inside it; backgrounds that must reach every edge of the
/// window carry a SafeAreaFitter in FullScreen mode. Canvases draw in
/// ascending sort order; a nested canvas draws with its root unless it
/// overrides sorting.
class Canvas : public Component {
public:
    enum class ScaleMode {
        /// The whole reference rectangle fits: the smaller of the two ratios
        /// (tall phones get more height, wide windows more width).
        Expand,
        /// A logarithmic mix of the width and height ratios (matchWidthOrHeight).
        MatchWidthOrHeight,
    };
    /// The resolution layouts are made for (portrait phone).
    glm::vec2 referenceResolution{1080.f, 1920.f};
    ScaleMode scaleMode = ScaleMode::Expand;
    /// With MatchWidthOrHeight: 0 scales with the width only, 1 with the
    /// height only; between, a logarithmic mix of both.
    float matchWidthOrHeight = 0.5f;
    /// On a root canvas: cover the safe area (true) or the whole window.
    bool fitSafeArea = true;
    /// Canvases with a higher order draw above and get pointers first.
    int sortOrder = 0;
    /// On a nested canvas: draw as its own layer at sortOrder.
    bool overrideSorting = false;

    /// The scale from canvas units to pixels for a usable area of this size.
    float scaleFactorFor(glm::vec2 area) const;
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
