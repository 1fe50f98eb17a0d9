/*
 * Steps the object along a direction every frame and, once it is farther than the threshold from
 * its starting point, puts it back there.
 */
#include "game/shop/ui/MovePreviewCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Pelkin::Shop::UI {

void MovePreviewCamera::Start() { _startPosition = transform().position(); }

void MovePreviewCamera::Update() {
    // A near-zero direction cannot be normalised without producing NaN positions.
    if (glm::length(_direction) >= 0.00001f)
        transform().translate(glm::normalize(_direction) * _speed * engine::Time::deltaTime());
    if (glm::distance(transform().position(), _startPosition) > _distanceThreshold) ResetPosition();
}

void MovePreviewCamera::ResetPosition() {
    transform().setPosition(_startPosition);
    std::vector<engine::TrailRenderer*> trails;
    gameObject().getComponentsInChildren(trails);
    // Cleared after the move, or the jump itself would be drawn.
    for (engine::TrailRenderer* trail : trails) trail->clear();
}

}  // namespace Pelkin::Shop::UI
