#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/Rotator.h"
#include "game/flow/SingletonMB.h"
#include "game/shop/data/Item.h"

#include <glm/vec3.hpp>

class GameManager;

/// The ball: runs along the tube axis while the game runs, turns about it under the player's swipes,
/// dresses itself from the shop's selected ball and trail, and breaks apart or comes back on death and
/// revive. The root moves along z; `_rotationAxis` turns about z; `_visualParent` holds what is seen.
class PlayerController : public Pelkin::Pattern::SingletonMB<PlayerController> {
public:
    engine::ObjectRef<GameManager> _gameManager;
    /// Parents of the ball skin and the trail object.
    engine::ObjectRef<engine::Transform> _ballParent;
    engine::ObjectRef<engine::Transform> _trailParent;
    /// Spins the ball skin while running.
    engine::ObjectRef<Rotator> _ballRotator;
    /// Current ball skin and trail objects.
    engine::ObjectRef<engine::GameObject> _visualBall;
    engine::ObjectRef<engine::GameObject> _visualTrail;
    /// Renderer of the ball skin; its material dresses the death effect.
    engine::ObjectRef<engine::MeshRenderer> _ballMeshRenderer;
    /// Pivot turned about the tube axis.
    engine::ObjectRef<engine::Transform> _rotationAxis;
    /// Everything visible of the ball; hidden on death.
    engine::ObjectRef<engine::Transform> _visualParent;
    /// The ball's trigger collider.
    engine::ObjectRef<engine::Transform> _collider;
    /// Trail component of the trail object.
    engine::ObjectRef<engine::TrailRenderer> trailFX;
    /// Played on revive.
    engine::ObjectRef<engine::ParticleSystem> reviveFX;
    /// Skin objects worn when the shop has no selection (a fresh install before the shop is set up); an
    /// empty template wears nothing (the game's ball has no default trail).
    engine::Template<engine::GameObject> DefaultBallSkin;
    engine::Template<engine::GameObject> DefaultTrailSkin;

    /// World position of the ball skin.
    glm::vec3 Position() const;
    /// Distance along the tube: the root's world z.
    float PositionInLevel() const;
    /// Root at the origin, pivot unturned.
    void Reset();
    /// Pivot angle about z, degrees.
    void SetRotation(float angle);
    /// Turns the pivot by `deltaAngle` degrees about its own z axis.
    void Rotate(float deltaAngle);
    /// Death (`hasWon` false: hides the ball and breaks it apart) or the finish (nothing: it just stops).
    void Kill(bool hasWon);
    /// Shows the ball again at angle 0 and plays the revive effect.
    void Revive();
    /// Dresses the ball with a shop item (null or an unknown skin object: an error line, nothing worn).
    void UpdateSkinBall(const Pelkin::Shop::Item* item);
    /// Dresses the trail with a shop item.
    void UpdateSkinTrail(const Pelkin::Shop::Item* item);
    /// Swipe handler: turns the ball by the finger's horizontal movement while running.
    void OnControlSwipe(float deltaXPixels);
    /// Shop selection handler: re-dresses the ball or the trail, by the item's first Ball or Trail tag.
    void SkinSelectionChanged(Pelkin::Shop::Item* item, bool hasChanged);
    /// Pivot angle about z in degrees, as last set (not wrapped).
    float Angle() const { return _angle; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool IsRunning() const;
    void WearBall(const engine::Template<engine::GameObject>& skin);
    void WearTrail(const engine::Template<engine::GameObject>& skin);

    float _angle = 0.f;
    int _swipeSubscription = 0;
    engine::SubscriptionId _selectionSubscription = 0;
};
