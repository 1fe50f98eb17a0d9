#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Pelkin::Shop::UI {

/// Moves its object steadily and jumps back after a distance, so a preview
/// scene scrolls for ever; trails below it are cleared on the jump so the
/// return leaves no streak.
class MovePreviewCamera : public engine::Component {
public:
    float _speed = 1.f;
    glm::vec3 _direction{1.f, 0.f, 0.f};
    float _distanceThreshold = 5.f;

    void ResetPosition();

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 _startPosition{0.f};
};

}  // namespace Pelkin::Shop::UI
