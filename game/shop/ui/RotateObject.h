#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Pelkin::Shop::UI {

/// Turns its object about an axis at a steady speed (degrees per second).
class RotateObject : public engine::Component {
public:
    float speed = 25.f;
    glm::vec3 rotateAxis{0.f, 0.f, 1.f};

protected:
    void Update() override;
};

}  // namespace Pelkin::Shop::UI
