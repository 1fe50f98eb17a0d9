#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/ParticleSystem.h"

/// A pooled particle effect: shows its container and plays its particles,
/// then hands itself back to the FXPoolManager once its lifetime is over.
class FXPoolable : public engine::Component {
public:
    /// Wires the parts a template builds: the object shown while playing and its particles.
    void Setup(engine::GameObject& container, engine::ParticleSystem& particleSystem, float lifeTime = 2.f);

    /// Starts the effect now: visible, particles restarted from empty.
    void Play();
    /// Ends the effect: hidden, particles gone, returned to the manager's pool.
    void Recycle();

    /// Whether the effect is playing.
    bool IsAlive() const { return _isAlive; }
    /// Game time at which it last started (0 while idle).
    float BirthTime() const { return _birthTime; }
    /// Seconds it plays before returning to its pool.
    float LifeTime() const { return _lifeTime; }
    /// The object shown while playing (null when not wired).
    engine::GameObject* Container() const { return _container.get(); }
    /// The effect's particles (null when not wired).
    engine::ParticleSystem* Particles() const { return _particleSystem.get(); }

protected:
    void Update() override;

    engine::ObjectRef<engine::GameObject> _container;
    engine::ObjectRef<engine::ParticleSystem> _particleSystem;
    float _lifeTime = 2.f;
    float _birthTime = 0.f;

private:
    bool _isAlive = false;
};
