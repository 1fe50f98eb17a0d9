/*
 * Moves the root along z while the game runs and turns a separate pivot by swipes, so travel and
 * angle stay independent. Skins arrive from Start and from the shop's selection event; both end in
 * WearBall or WearTrail, which replace the worn object and renew the renderer or trail reference
 * that Kill and Revive rely on. The swipe and shop subscriptions last from OnEnable to OnDisable.
 */
#include "game/world/PlayerController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/shop/data/Shop.h"
#include "game/world/FXPoolManager.h"
#include "game/world/SkinObjectLibrary.h"

#include <glm/geometric.hpp>

using Pelkin::Shop::Item;
using Pelkin::Shop::Label;
using Pelkin::Shop::Shop;

void PlayerController::Start() {
    _gameManager = GameManager::Instance();
    // The shop is set up by the scene before the ball starts; without it the ball wears the defaults.
    const Item* ball = Shop::IsInit() ? Shop::GetSelectedItem(0) : nullptr;
    // Selection index 0 serves as the ball and index 1 as the trail; swapping them would put each
    // skin under the wrong parent.
    const Item* trail = Shop::IsInit() ? Shop::GetSelectedItem(1) : nullptr;
    if (ball)
        UpdateSkinBall(ball);
    else if (DefaultBallSkin)
        WearBall(DefaultBallSkin);
    if (trail)
        UpdateSkinTrail(trail);
    else if (DefaultTrailSkin)
        WearTrail(DefaultTrailSkin);
    Reset();
}

void PlayerController::OnEnable() {
    _swipeSubscription = engine::Input::addSwipeListener([this](float dx) { OnControlSwipe(dx); });
    _selectionSubscription =
        Shop::selectionChanged.subscribe([this](Item* item, bool changed) { SkinSelectionChanged(item, changed); });
}

// Both callbacks capture this, so they must be removed before the component goes away.
void PlayerController::OnDisable() {
    engine::Input::removeSwipeListener(_swipeSubscription);
    Shop::selectionChanged.unsubscribe(_selectionSubscription);
    _swipeSubscription = 0;
    _selectionSubscription = 0;
}

// False while there is no game manager, so movement and swipes do nothing until Start has fetched
// it.
bool PlayerController::IsRunning() const {
    return _gameManager && _gameManager->GameState == GameManager::GameRunState::RUNNING;
}

void PlayerController::Update() {
    // Puts the collider back on its parent's origin each frame, running or not, so a displacement
    // does not build up.
    if (_collider) _collider->setLocalPosition(glm::vec3(0.f));
    const bool running = IsRunning();
    if (running) {
        glm::vec3 p = transform().position();
        // Scaling by frame time makes the speed units per second: at speed 10, a frame of 0.02 s
        // advances 0.2.
        p.z += engine::Time::deltaTime() * RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed;
        transform().setPosition(p);
    }
    if (_ballRotator) _ballRotator->Rotate = running;
}

// Falls back to the skin's parent and then to the root, so callers get a usable point even when no
// skin is worn.
glm::vec3 PlayerController::Position() const {
    if (_visualBall) return _visualBall->transform().position();
    if (_ballParent) return _ballParent->position();
    return transform().position();
}

float PlayerController::PositionInLevel() const { return transform().position().z; }

void PlayerController::Reset() {
    transform().setPosition(glm::vec3(0.f));
    SetRotation(0.f);
}

void PlayerController::SetRotation(float angle) {
    _angle = angle;
    if (_rotationAxis) _rotationAxis->setLocalEulerAngles({0.f, 0.f, angle});
}

// The angle is a plain running sum: two turns of 200 degrees give 400. It is kept up even without
// a pivot, so Angle() still answers.
void PlayerController::Rotate(float deltaAngle) {
    _angle += deltaAngle;
    if (_rotationAxis) _rotationAxis->rotate({0.f, 0.f, deltaAngle});
}

void PlayerController::OnControlSwipe(float deltaXPixels) {
    if (!IsRunning()) return;
    // The swipe is a distance, not a speed, so frame time plays no part. The factor acts as
    // degrees per pixel: at 0.2, a swipe of 50 pixels turns the ball by 10 degrees.
    Rotate(_gameManager->PlayerRotationSpeed * deltaXPixels);
}

void PlayerController::Kill(bool hasWon) {
    if (hasWon) return;
    // Hiding comes before the renderer check, so the ball disappears even when there is no
    // material for the effect.
    if (_visualParent) _visualParent->gameObject().setActive(false);
    if (!_ballMeshRenderer) return;
    glm::vec3 dir{0.f};
    if (_visualParent) {
        const glm::vec3 towardsRoot = transform().position() - _visualParent->position();
        // The length check avoids normalizing a zero vector when the ball sits on the root. The
        // direction then stays zero and the effect plays at the ball's own position.
        if (glm::length(towardsRoot) > 1e-5f) dir = glm::normalize(towardsRoot);
    }
    if (FXPoolManager* fx = FXPoolManager::Instance())
        fx->PlayDeathFX(Position() + dir * 0.25f, dir, _ballMeshRenderer->sharedMaterial());
}

// Only the angle is reset. The root keeps its z, so the ball carries on from where it died, unlike
// after Reset().
void PlayerController::Revive() {
    if (_visualParent) _visualParent->gameObject().setActive(true);
    SetRotation(0.f);
    // The ball jumps back to its start angle: no sweep along that jump, no streak of trail across the tube.
    if (_collider)
        if (auto* sphere = _collider->gameObject().getComponent<engine::SphereCollider>()) sphere->restartSweep();
    if (trailFX) trailFX->clear();
    if (reviveFX) reviveFX->play();
}

void PlayerController::UpdateSkinBall(const Item* item) {
    // A failed lookup returns before WearBall, so the skin worn until now stays on.
    const engine::Template<engine::GameObject>* skin = item ? SkinObjectLibrary::Find(item->SkinObject()) : nullptr;
    if (!skin) {
        engine::Log::error("PlayerController: no skin object \"{}\" for the ball",
                           item ? item->SkinObject() : std::string("(no item)"));
        return;
    }
    WearBall(*skin);
}

void PlayerController::UpdateSkinTrail(const Item* item) {
    const engine::Template<engine::GameObject>* skin = item ? SkinObjectLibrary::Find(item->SkinObject()) : nullptr;
    if (!skin) {
        engine::Log::error("PlayerController: no skin object \"{}\" for the trail",
                           item ? item->SkinObject() : std::string("(no item)"));
        return;
    }
    WearTrail(*skin);
}

void PlayerController::WearBall(const engine::Template<engine::GameObject>& skin) {
    if (_visualBall) engine::Destroy(*_visualBall);
    _visualBall = engine::Instantiate(skin, _ballParent.get());
    // Cleared before the new skin is checked, so without a new skin no reference to the old
    // renderer remains and Kill skips the death effect.
    _ballMeshRenderer.reset();
    if (!_visualBall) return;
    _visualBall->transform().setLocalScale(glm::vec3(1.f));
    _ballMeshRenderer = _visualBall->getComponentInChildren<engine::MeshRenderer>(true);
}

void PlayerController::WearTrail(const engine::Template<engine::GameObject>& skin) {
    if (_visualTrail) engine::Destroy(*_visualTrail);
    _visualTrail = engine::Instantiate(skin, _trailParent.get());
    // Revive clears the trail through this reference, so it has to be renewed with each new trail
    // object.
    trailFX = _visualTrail ? _visualTrail->getComponentInChildren<engine::TrailRenderer>(true) : nullptr;
    if (!trailFX) engine::Log::error("PlayerController: the trail component of the ball was not found");
}

void PlayerController::SkinSelectionChanged(Item* item, bool hasChanged) {
    if (!hasChanged || !item) return;
    // Other tags are passed over, and an item with neither a Ball nor a Trail tag changes nothing.
    for (const Label tag : item->Tags()) {
        if (tag == Label::Trail) {
            UpdateSkinTrail(item);
            return;
        }
        if (tag == Label::Ball) {
            UpdateSkinBall(item);
            return;
        }
    }
}
