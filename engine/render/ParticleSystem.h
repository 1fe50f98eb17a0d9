#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// Settings of a particle effect; change them before play().
struct ParticleSettings {
    /// Seconds a particle lives, ± lifetimeVariation × lifetime.
    float lifetime = 0.8f;
    float lifetimeVariation = 0.3f;
    /// Start speed in units per second, ± speedVariation × speed.
    float speed = 6.f;
    float speedVariation = 0.4f;
    /// Half angle in degrees of the cone around the object's up axis (+y)
    /// that particles leave along; 180 sends them every way.
    float spreadDegrees = 35.f;
    /// Pull along world -y in units per second squared.
    float gravity = 6.f;
    /// Fraction of speed lost per second.
    float drag = 1.f;
    /// Size (world units) and colour at birth and at death, blended over life.
    float startSize = 0.25f;
    float endSize = 0.f;
    glm::vec4 startColor{1.f, 0.9f, 0.4f, 1.f};
    glm::vec4 endColor{1.f, 0.6f, 0.2f, 0.f};
    /// Particles emitted at once by play().
    int burstCount = 24;
    /// Particles per second while playing, for `duration` seconds (0: bursts only).
    float rate = 0.f;
    float duration = 1.f;
    /// Repeat the emission (burst and rate) every `duration` seconds while playing.
    bool loop = false;
    BlendMode blend = BlendMode::Additive;
    /// Soft round dots (true) or hard-edged squares, like debris (false).
    bool round = true;
};

/// CPU particles in world space, drawn as camera-facing quads, all of the
/// scene's particles of one blend in one batch. The pool grows only when more
/// particles live at once than ever before.
class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    ParticleSettings settings;

    /// Starts emitting: a burst now, then the rate for `duration` seconds.
    void play();
    /// Stops emitting; living particles finish their lives.
    void stop();
    /// Removes every particle at once (emission state unchanged).
    void clear();
    /// Emits `count` particles now from the object's position.
    void emit(int count);
    bool isPlaying() const { return playing; }
    /// Living particles.
    const std::vector<Particle>& particles() const { return alive; }
    /// Seeds this system's own generator (effects never draw from the game's).
    void seed(std::uint32_t value) { rng = value ? value : 1u; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float random01();

    std::vector<Particle> alive;
    bool playing = false;
    float playTime = 0.f;
    float rateCarry = 0.f;
    std::uint32_t rng = 0x9E3779B9u;
};

/// A ribbon along the recent positions of its object: each point lives
/// `time` seconds; width and colour blend from the head to the tail.
class TrailRenderer : public Component {
public:
    struct Point {
        glm::vec3 position;
        float birth;
    };

    /// Seconds a point lives.
    float time = 0.4f;
    float startWidth = 0.5f;
    float endWidth = 0.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    /// A new point is kept only this far from the last one.
    float minVertexDistance = 0.15f;
    /// Whether new points are added while the object moves.
    bool emitting = true;
    BlendMode blend = BlendMode::Transparent;

    /// Forgets every point (a teleported ball leaves no streak).
    void clear() { points.clear(); }
    /// Points from oldest to newest (the object's current position is drawn as the head).
    const std::vector<Point>& trailPoints() const { return points; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points;
};

}  // namespace engine
