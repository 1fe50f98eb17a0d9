/*
 * Holds an obstacle back until the player comes near, turns its container and reports one hit or
 * pass to the game. Initialize must run first, since it sets the position Update compares and
 * re-arms the trigger. Hit and pass share one flag, so whichever comes first counts and the later
 * one is ignored.
 */
#include "game/world/Obstacle.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/world/PlayerController.h"

void Obstacle::Initialize(ObstacleType obstacleType, ObstacleAppearanceType appearanceType,
                          ObstacleRotationType rotationType, float position, float angle, glm::vec4 color) {
    _isVisible = false;
    _physicAreaEnabled = true;
    transform().setPosition({0.f, 0.f, position});
    _obstacleType = obstacleType;
    _appearanceType = appearanceType;
    _rotationType = rotationType;
    _angleBase = angle;
    _color = color;
    if (_container) _container->setLocalEulerAngles({0.f, 0.f, angle});
    // Runs last, so the hook finds the fields and the container's angle already set.
    OnInit();
}

void Obstacle::Show() {
    _isVisible = true;
    OnShow();
}

void Obstacle::Update() {
    if (_isVisible) return;
    // Runs in every run state, so the first obstacles stand ready behind the menu.
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    // With the player at 20 and an appearance distance of 100, obstacles up to z 120 show.
    const float reach = player->PositionInLevel() + RemoteConfigLoader::GameplayConfig.ObstacleAppearanceDistance;
    if (transform().position().z <= reach) Show();
}

void Obstacle::OnPlayerHit() {
    if (!_physicAreaEnabled) return;
    _physicAreaEnabled = false;
    if (GameManager* game = GameManager::Instance()) game->ObstacleHit();
}

void Obstacle::OnPlayerPass() {
    if (!_physicAreaEnabled) return;
    _physicAreaEnabled = false;
    if (GameManager* game = GameManager::Instance()) game->PassObstacle();
}

void Obstacle::ApplyRotationBehaviour() {
    if (!_container) return;
    engine::Transform& container = *_container;
    // Sets the start angle at once; without it the tween would begin from the container's current
    // pose.
    const auto turn = [&container](float from, float to, float seconds) {
        container.setLocalEulerAngles({0.f, 0.f, from});
        return engine::tweenLocalRotation(container, glm::vec3(0.f, 0.f, to), seconds, engine::RotateMode::Shortest);
    };
    switch (_rotationType) {
        case ObstacleRotationType::STATIONARY:
            container.setLocalEulerAngles({0.f, 0.f, _angleBase});
            return;
        case ObstacleRotationType::ONE_TIME:
            turn(engine::Random::value() < 0.5f ? _angleBase - 120.f : _angleBase + 120.f, _angleBase, 1.f);
            return;
        case ObstacleRotationType::CONTINUOUS:
            // Starts 120 degrees away, towards the other side of zero: a base of -30 turns from
            // 90, a base of 40 from -80.
            turn(_angleBase < 0.f ? _angleBase + 120.f : _angleBase - 120.f, _angleBase, 5.f);
            return;
        case ObstacleRotationType::YOYO: {
            // A yoyo swings about the opening straight below, whatever angle the generator gave.
            _angleBase = 0.f;
            const float from = engine::Random::value() < 0.5f ? -80.f : 80.f;
            // The 160 degrees between -80 and 80 stay under 180, so the shortest way passes
            // through 0.
            turn(from, -from, 4.f).setLoops(-1, engine::LoopType::Yoyo);
            return;
        }
    }
    engine::Log::error("Unknown ObstacleRotationType " + ToString(_rotationType));
}
