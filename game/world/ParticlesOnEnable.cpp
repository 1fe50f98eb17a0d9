/*
 * Starts the particle system found beside it, or does nothing without one.
 */
#include "game/world/ParticlesOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticlesOnEnable::OnEnable() {
    if (auto* particles = getComponent<engine::ParticleSystem>()) particles->play();
}
