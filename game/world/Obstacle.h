#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/world/IPlayerTriggerArea.h"
#include "game/world/ObstacleEnums.h"

#include <glm/vec4.hpp>

/// An obstacle across the tube: hidden until the ball comes within the appearance distance, then shown with
/// its animation and turning; reports a hit or a pass to the game flow once, whichever comes first.
class Obstacle : public engine::Component, public IPlayerTriggerArea {
public:
    /// The visible, turning part (set in the template).
    engine::ObjectRef<engine::Transform> _container;

    /// Places and configures the obstacle; called once by the generator right after creating it.
    void Initialize(ObstacleType obstacleType, ObstacleAppearanceType appearanceType, ObstacleRotationType rotationType,
                    float position, float angle, glm::vec4 color);
    /// Shows the obstacle now, as the appearance check would.
    void Show();

    void OnPlayerHit() override;
    void OnPlayerPass() override;

    /// Whether it has shown itself.
    bool IsVisible() const { return _isVisible; }
    /// Whether it still reacts to the ball.
    bool PhysicAreaEnabled() const { return _physicAreaEnabled; }
    /// The angle about the tube axis it was given (0 once a yoyo has shown itself).
    float AngleBase() const { return _angleBase; }
    ObstacleType Type() const { return _obstacleType; }
    ObstacleAppearanceType AppearanceType() const { return _appearanceType; }
    ObstacleRotationType RotationType() const { return _rotationType; }
    glm::vec4 Color() const { return _color; }

protected:
    /// End of Initialize: the kind's own set-up.
    virtual void OnInit() = 0;
    /// The obstacle shows itself.
    virtual void OnShow() = 0;
    /// Starts the turning of `_container` that `_rotationType` asks for.
    void ApplyRotationBehaviour();

    void Update() override;

    ObstacleType _obstacleType = ObstacleType::CIRCULAR;
    ObstacleAppearanceType _appearanceType = ObstacleAppearanceType::TOGETHER;
    ObstacleRotationType _rotationType = ObstacleRotationType::STATIONARY;
    float _angleBase = 0.f;
    glm::vec4 _color{1.f};
    bool _isVisible = false;
    bool _physicAreaEnabled = true;
};
