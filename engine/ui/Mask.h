#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

/// Clips everything below its object to the object's rectangle (its screen
/// bounds; masks are meant for unrotated panels) for drawing and for pointers.
class Mask : public UiComponent {
public:
    Mask() : UiComponent(MaskRole) {}
    /// Whether the object's own graphic is drawn (it still takes pointers).
    bool showMaskGraphic = true;
};

}  // namespace engine
