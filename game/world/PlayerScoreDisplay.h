#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

/// The small mark that pops up above the ball when it passes an obstacle: each time it is switched on it
/// rises a little and switches itself off again after `Seconds`.
class PlayerScoreDisplay : public engine::Component {
public:
    /// How long the mark stays up.
    float Seconds = 0.6f;
    /// How far it rises meanwhile.
    float Rise = 0.8f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _shownFor = 0.f;
};
