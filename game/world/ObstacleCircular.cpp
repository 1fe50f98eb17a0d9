/*
 * Keeps the ring's mesh object switched off from set-up until it is shown, then eases the
 * container from 1.3 down to 1 over half a second while any turning starts.
 */
#include "game/world/ObstacleCircular.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

void ObstacleCircular::OnInit() {
    if (_container) _container->setLocalScale(glm::vec3(1.3f));
    if (_mesh) {
        _mesh->material().color = _color;
        _mesh->gameObject().setActive(false);
    }
}

void ObstacleCircular::OnShow() {
    if (_mesh) _mesh->gameObject().setActive(true);
    if (_container) engine::tweenLocalScale(*_container, 1.f, 0.5f).setEase(engine::Ease::OutQuad);
    ApplyRotationBehaviour();
}
