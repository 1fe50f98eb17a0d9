#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

/// Spins its object about its own axes while Rotate is on.
class Rotator : public engine::Component {
public:
    /// Switch written by the owner (the ball sets it every frame).
    bool Rotate = false;
    /// Start at a random angle about y in [0, 360] instead of 0.
    bool StartWithRandomRotationOnY = false;
    /// Degrees per second about the local x, y and z axes.
    glm::vec3 Rotation{0.f};

protected:
    void Start() override;
    void Update() override;
};
