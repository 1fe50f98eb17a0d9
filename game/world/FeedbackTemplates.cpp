/*
 * Builds the default effects in code and picks the default sounds. Each effect template holds a
 * builder that the pool runs when it has no idle copy. The builder makes a root with the poolable
 * and a hidden container with the particles, and the death effect adds a shard mesh to that
 * container. The two assign functions put these defaults into the managers.
 */
#include "game/world/FeedbackTemplates.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/FXPoolManager.h"
#include "game/world/SoundManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace {

// Root with the poolable, one hidden child holding what is shown while it plays.
template <typename T>
T& buildEffect(const char* name, engine::Transform* parent, const engine::ParticleSettings& settings,
               engine::GameObject*& containerOut) {
    // The poolable sits on the root, outside the container it switches, so hiding the container
    // does not switch off the object that has to play again.
    engine::GameObject& root = engine::GameObject::create(name, parent);
    T& poolable = root.addComponent<T>();
    engine::GameObject& container = engine::GameObject::create("Container", &root.transform());
    engine::ParticleSystem& particles = container.addComponent<engine::ParticleSystem>();
    particles.settings = settings;
    // Two seconds outlast the longest base particle lifetime below, 1.3, before the effect is
    // recycled and its particles are cleared.
    poolable.Setup(container, particles, 2.f);
    container.setActive(false);
    // Handed out so that a caller can hang more parts under it, as DeathFX does with its shards.
    containerOut = &container;
    return poolable;
}

engine::ParticleSettings sparkle() {
    engine::ParticleSettings s;
    s.lifetime = 0.45f;
    s.lifetimeVariation = 0.35f;
    s.speed = 5.5f;
    s.speedVariation = 0.5f;
    s.spreadDegrees = 70.f;
    s.gravity = 2.f;
    s.drag = 2.5f;
    s.startSize = 0.26f;
    // With the end alpha of 0 as well, a spark shrinks and fades away instead of popping out.
    s.endSize = 0.f;
    s.startColor = {1.f, 0.86f, 0.3f, 1.f};  // coin gold
    s.endColor = {1.f, 0.62f, 0.1f, 0.f};    // warms and fades; alpha blended so it reads on a bright tube
    s.burstCount = 22;
    s.blend = engine::BlendMode::Transparent;
    s.round = true;
    return s;
}

engine::ParticleSettings confetti() {
    engine::ParticleSettings s;
    s.lifetime = 1.3f;
    s.lifetimeVariation = 0.3f;
    s.speed = 9.f;
    s.speedVariation = 0.45f;
    s.spreadDegrees = 55.f;
    s.gravity = 9.f;
    s.drag = 1.4f;
    s.startSize = 0.22f;
    // Flakes keep over half their size, 0.12 of 0.22, and so rely on the end alpha of 0 to vanish
    // smoothly.
    s.endSize = 0.12f;
    s.startColor = {0.2f, 0.85f, 0.95f, 1.f};  // teal turning magenta over the flight
    s.endColor = {0.95f, 0.3f, 0.75f, 0.f};
    s.burstCount = 42;
    s.blend = engine::BlendMode::Transparent;
    s.round = false;
    return s;
}

engine::ParticleSettings debris() {
    engine::ParticleSettings s;
    s.lifetime = 1.1f;
    s.lifetimeVariation = 0.3f;
    s.speed = 6.f;
    s.speedVariation = 0.5f;
    s.spreadDegrees = 100.f;
    s.gravity = 12.f;
    s.drag = 0.8f;
    s.startSize = 0.24f;
    s.endSize = 0.08f;
    s.startColor = {1.f, 1.f, 1.f, 1.f};  // replaced by the ball's colour when played
    // SetMaterial replaces the grey with 0.6 of the ball's colour, the same ratio as here, and
    // keeps the alpha of 0 for the fade.
    s.endColor = {0.6f, 0.6f, 0.6f, 0.f};
    s.burstCount = 30;
    s.blend = engine::BlendMode::Transparent;
    s.round = false;
    return s;
}

// A loose heap of tilted chips about the size of the ball, lying on the ground plane.
engine::MeshPtr shardHeap() {
    struct Chip {
        glm::vec3 at;
        glm::vec3 size;
        glm::vec3 tiltDegrees;
    };
    // Each centre lies half the chip's height above y 0 (0.08 for a height of 0.16), so an
    // untilted chip would rest exactly on the ground.
    const Chip chips[] = {
        {{0.f, 0.08f, 0.f}, {0.26f, 0.16f, 0.22f}, {12.f, 30.f, 8.f}},
        {{0.22f, 0.05f, 0.12f}, {0.18f, 0.1f, 0.16f}, {-20.f, 75.f, 15.f}},
        {{-0.2f, 0.06f, 0.1f}, {0.2f, 0.12f, 0.14f}, {25.f, -40.f, -10.f}},
        {{0.08f, 0.05f, -0.24f}, {0.16f, 0.1f, 0.2f}, {-8.f, 10.f, 28.f}},
        {{-0.14f, 0.04f, -0.18f}, {0.14f, 0.08f, 0.12f}, {18.f, 60.f, -22.f}},
        {{0.3f, 0.03f, -0.08f}, {0.1f, 0.06f, 0.1f}, {0.f, -15.f, 35.f}},
        {{-0.32f, 0.03f, -0.02f}, {0.1f, 0.06f, 0.12f}, {30.f, 5.f, 0.f}},
    };
    engine::MeshBuilder heap;
    for (const Chip& chip : chips) {
        engine::MeshBuilder one;
        // Each chip is built around the origin in its own builder, so it tilts about its own
        // centre and its matrix moves no other chip.
        one.box(glm::vec3(0.f), chip.size);
        glm::mat4 m = glm::translate(glm::mat4(1.f), chip.at);
        // The matrix written last acts first on the vertices: the tilt about z, then x, then y,
        // then the move into place. Reordering these lines changes the heap.
        m = glm::rotate(m, glm::radians(chip.tiltDegrees.y), glm::vec3(0.f, 1.f, 0.f));
        m = glm::rotate(m, glm::radians(chip.tiltDegrees.x), glm::vec3(1.f, 0.f, 0.f));
        m = glm::rotate(m, glm::radians(chip.tiltDegrees.z), glm::vec3(0.f, 0.f, 1.f));
        heap.append(one, m);
    }
    return heap.build("DeathShards");
}

}  // namespace

engine::Template<FXPoolable> FeedbackTemplates::CoinCollectedFX() {
    return {"CoinCollectedFX", [](engine::Transform* parent) -> FXPoolable& {
                // Only fills the out parameter; this effect adds nothing more to its container.
                engine::GameObject* container = nullptr;
                return buildEffect<FXPoolable>("CoinCollectedFX", parent, sparkle(), container);
            }};
}

engine::Template<FXPoolable> FeedbackTemplates::MultiplierFX() {
    return {"MultiplierFX", [](engine::Transform* parent) -> FXPoolable& {
                engine::GameObject* container = nullptr;
                return buildEffect<FXPoolable>("MultiplierFX", parent, confetti(), container);
            }};
}

engine::Template<DeathFXPoolable> FeedbackTemplates::DeathFX() {
    // One heap mesh and one stand-in material shared by every copy the pool makes.
    auto mesh = shardHeap();
    // White until SetMaterial gives the renderer the ball's material.
    auto material = engine::Material::make("DeathShards", engine::ShaderKind::Lit, glm::vec4(1.f));
    // Mesh and material are captured by value, since the builder runs after this function has
    // returned.
    return {"DeathFX", [mesh, material](engine::Transform* parent) -> DeathFXPoolable& {
                engine::GameObject* container = nullptr;
                DeathFXPoolable& poolable = buildEffect<DeathFXPoolable>("DeathFX", parent, debris(), container);
                // Under the container, so the shards show and hide together with the particles.
                engine::GameObject& shards = engine::GameObject::create("Shards", &container->transform());
                poolable.SetRenderer(shards.addComponent<engine::MeshRenderer>(mesh, material));
                return poolable;
            }};
}

void FeedbackTemplates::AssignEffects(FXPoolManager& manager) {
    manager.DeathFXTemplate = DeathFX();
    manager.CoinCollectedFXTemplate = CoinCollectedFX();
    manager.MultiplierFXTemplate = MultiplierFX();
}

void FeedbackTemplates::AssignSounds(SoundManager& manager) {
    // The record keeps the clip's address, so the clip must outlive the manager's use of it.
    const auto sound = [](const char* clip) { return SoundManager::Sound{&engine::SoundBank::clip(clip), 0}; };
    manager.soundButton = sound("click");
    manager.soundCurrency = sound("coin");
    manager.soundRewarded = sound("fanfare");
    manager.soundPlayerDeath = sound("thud");
    manager.soundEndMultiplierPassed = sound("chime_up");
    manager.soundObstaclePass = sound("whoosh");
}
