#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/MeshRenderer.h"

/// One segment of the tube; its renderer's shared material is the skin.
class Tube : public engine::Component {
public:
    /// The segment's renderer (set in the template).
    engine::ObjectRef<engine::MeshRenderer> Renderer;
};
