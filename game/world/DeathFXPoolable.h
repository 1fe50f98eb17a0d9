#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/FXPoolable.h"

/// The ball's break-up effect: its pieces take the dead ball's material.
class DeathFXPoolable : public FXPoolable {
public:
    /// Wires the renderer of the pieces that wear the ball's material.
    void SetRenderer(engine::MeshRenderer& renderer) { _renderer = renderer; }
    /// The pieces' renderer (null when not wired).
    engine::MeshRenderer* Renderer() const { return _renderer.get(); }

    /// Dresses the pieces in `material`; the particles, which draw in plain
    /// colours, take its colour so the debris matches the pieces.
    void SetMaterial(const engine::MaterialPtr& material);

private:
    engine::ObjectRef<engine::MeshRenderer> _renderer;
};
