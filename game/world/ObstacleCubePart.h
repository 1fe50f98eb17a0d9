#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <glm/vec4.hpp>

class Obstacle;
class ObstacleTriggerArea;

/// One of the 16 cube slots of a cube obstacle: its cube slides out of the tube wall when shown.
class ObstacleCubePart : public engine::Component {
public:
    /// The part moved in and out along its local height.
    engine::ObjectRef<engine::Transform> _container;
    /// The cube's renderer.
    engine::ObjectRef<engine::MeshRenderer> _mesh;
    /// The cube's impact volume.
    engine::ObjectRef<ObstacleTriggerArea> _triggerArea;
    /// Local heights of `_container` when out of the wall and inside it.
    float _positionVisible = -2.5f;
    float _positionHidden = -4.f;

    /// Tints the cube, makes `obstacle` the receiver of its volume and pulls it into the wall.
    void Init(Obstacle& obstacle, glm::vec4 color);
    /// Shows the part and slides the cube out over `duration` seconds after `delay` seconds.
    void Show(float delay, float duration);
    /// Hides the part.
    void Hide();
};
