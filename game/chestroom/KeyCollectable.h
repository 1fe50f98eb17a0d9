#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/Collider.h"
#include "game/chestroom/TweenAnimator.h"

#include <glm/vec3.hpp>

namespace Pelkin::Meta::RVModules {

/// The key pickup on the track. The first trigger contact collects it: it is counted at once, then rides
/// beside whatever touched it while its collect animation plays.
class KeyCollectable : public engine::Component {
public:
    /// The volume the ball touches.
    engine::ObjectRef<engine::Collider> keyCollider;
    /// Burst shown only after collection.
    engine::ObjectRef<engine::GameObject> particleGetKey;
    /// Idle glow shown until collection.
    engine::ObjectRef<engine::GameObject> particleGlow;
    /// Plays "Collect".
    engine::ObjectRef<TweenAnimator> anim;
    /// Played on collection.
    const engine::AudioClip* collectSound = nullptr;
    /// The key's shadow, hidden on collection.
    engine::ObjectRef<engine::GameObject> _shadowProjector;
    /// Where the collected key rides, in the frame of what touched it. The ball's frame turns with the camera,
    /// so this is the same spot on screen at every angle: low and to the side, where it hides neither the ball
    /// nor the track ahead of it (straight above the ball is where the player looks).
    glm::vec3 rideOffset{0.85f, 0.25f, 0.f};

    /// Whether the key has been collected.
    bool Collected() const { return _collected; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static constexpr const char* _collectTrigger = "Collect";

    bool _collected = false;
    // Trigger contacts reach only enabled components, so the per-frame step is this flag rather than the
    // component's own switch.
    bool _stepping = true;
    bool _firstUpdateDone = false;
    engine::ObjectRef<engine::Transform> _collector;
};

}  // namespace Pelkin::Meta::RVModules
