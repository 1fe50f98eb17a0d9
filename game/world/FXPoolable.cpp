/*
 * Runs one effect's life by game time: Play shows the container and restarts the particles, Update
 * watches the clock, and Recycle hides everything and returns the effect to the manager.
 */
#include "game/world/FXPoolable.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/world/FXPoolManager.h"

void FXPoolable::Setup(engine::GameObject& container, engine::ParticleSystem& particleSystem, float lifeTime) {
    _container = container;
    _particleSystem = particleSystem;
    _lifeTime = lifeTime;
}

void FXPoolable::Play() {
    _isAlive = true;
    _birthTime = static_cast<float>(engine::Time::time());
    if (engine::GameObject* container = _container.get()) container->setActive(true);
    if (engine::ParticleSystem* particles = _particleSystem.get()) {
        particles->clear();
        particles->play();
    }
}

void FXPoolable::Recycle() {
    // Without this, Update would recycle the idle effect again on a later frame.
    _isAlive = false;
    _birthTime = 0.f;
    if (engine::GameObject* container = _container.get()) container->setActive(false);
    if (engine::ParticleSystem* particles = _particleSystem.get()) particles->clear();
    if (FXPoolManager* manager = FXPoolManager::Instance()) {
        // Last step, as the manager may destroy this object.
        manager->Recycle(*this);
    } else {
        // Without a manager nothing would ever play it again; keeping it would only leak it.
        engine::Log::error("FXPoolable '{}' has no FXPoolManager to return to, destroying it", gameObject().name());
        engine::Destroy(gameObject());
    }
}

void FXPoolable::Update() {
    // Started at 10 with a lifetime of 2, it ends on the first update at 12 or later.
    if (_isAlive && static_cast<float>(engine::Time::time()) >= _birthTime + _lifeTime) Recycle();
}
