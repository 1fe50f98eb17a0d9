#pragma once

#include "engine/ui/UiComponent.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;
class UiMeshBuilder;

/// Base of everything a canvas draws. The UI walk calls populate() each frame
/// with the object's matrix already set; hit-testing asks hitTest().
class Graphic : public UiComponent {
public:
    Graphic() : UiComponent(GraphicRole) {}
    /// Tint (colour × sprite); its alpha fades the graphic.
    glm::vec4 color{1.f};
    /// Whether pointers can hit it (and are stopped by it).
    bool raycastTarget = true;

    /// The object's rectangle (UI objects have one; others get an error line at Awake).
    RectTransform& rectTransform() const;
    /// Appends the graphic's triangles in local space.
    virtual void populate(UiMeshBuilder& builder) = 0;
    /// Whether a point in its local space lands on it (default: inside the rectangle).
    virtual bool hitTestLocal(glm::vec2 local) const;

protected:
    void Awake() override;
};

}  // namespace engine
