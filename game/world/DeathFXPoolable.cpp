/*
 * Puts the given material on the pieces and its colour on the particles, darkened to 0.6 at their
 * end; both particle alphas are kept, so the fade stays as authored.
 */
#include "game/world/DeathFXPoolable.h"

void DeathFXPoolable::SetMaterial(const engine::MaterialPtr& material) {
    if (!material) return;
    if (engine::MeshRenderer* renderer = _renderer.get()) renderer->setSharedMaterial(material);
    if (engine::ParticleSystem* particles = Particles()) {
        const glm::vec3 tint(material->color);
        particles->settings.startColor = glm::vec4(tint, particles->settings.startColor.a);
        particles->settings.endColor = glm::vec4(tint * 0.6f, particles->settings.endColor.a);
    }
}
