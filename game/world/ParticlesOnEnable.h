#pragma once

#include "engine/core/Component.h"

/// Plays the particle system of its object each time the object is switched on (a gate's confetti).
class ParticlesOnEnable : public engine::Component {
protected:
    void OnEnable() override;
};
