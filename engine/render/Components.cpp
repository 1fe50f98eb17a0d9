/*
 * Gives the render components their behaviour: while enabled they sit in one shared registry,
 * which the main camera and main light lookups read. Cameras turn their pose and lens settings
 * into matrices, and the same two matrices serve projecting a world point to pixels. Particle
 * systems and trails keep their own lists of points, adding new ones and dropping expired ones as
 * frames pass.
 */
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {
RenderRegistry& renderRegistry() {
    static RenderRegistry r;
    return r;
}
}  // namespace detail

using detail::RenderRegistry;
using detail::renderRegistry;

RenderSettings& RenderSettings::current() {
    static RenderSettings s = [] {
        // Registered once, on first use. The hook assigns defaults into the same object, so
        // references handed out earlier stay valid.
        FrameLoop::addHook(FramePhase::Shutdown, [] { RenderSettings::current() = RenderSettings{}; });
        return RenderSettings{};
    }();
    return s;
}

// ---- MeshRenderer

Material& MeshRenderer::material() {
    // The first call swaps the shared material for a private copy, so edits do not reach other
    // renderers using it; later calls return that copy.
    if (!ownCopy) {
        shared = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        ownCopy = true;
    }
    return *shared;
}

Bounds MeshRenderer::worldBounds() const {
    if (!meshData) return {};
    return meshData->bounds().transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() { RenderRegistry::add(renderRegistry().meshRenderers, this); }
void MeshRenderer::OnDisable() { RenderRegistry::remove(renderRegistry().meshRenderers, this); }

// ---- Camera and Light

glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Written as a negated test so that NaN falls back to 1 as well as zero and negative values.
    if (!(aspect > 0.f)) aspect = 1.f;
    const float nearPlane = std::max(nearClip, 1e-4f);
    // Keeps the depth range from collapsing: near 0.1 with far 0.05 gives a far plane of 0.1001.
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    // The shift is a move in clip space after the projection, so it scales with w like every projected point.
    const glm::mat4 shift = glm::translate(glm::mat4(1.f), glm::vec3(lensShift, 0.f));
    if (projection == Projection::Orthographic) {
        const float h = std::max(orthographicSize, 1e-4f);
        return shift * glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = glm::radians(std::clamp(fieldOfView, 1.f, 179.f));
    return shift * glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, int width, int height) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = projectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1))) * view;
    // Avoids dividing by zero for a point level with a perspective camera. Behind it w stays
    // negative, which mirrors x and y, so check that the returned z is positive before using them.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(width),
            (clip.y / w * 0.5f + 0.5f) * static_cast<float>(height), view.z};
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The strict comparison lets the earlier registry entry win when depths are equal.
    for (Camera* c : renderRegistry().cameras)
        if (!c->targetTexture && (best == nullptr || c->depth < best->depth)) best = c;
    return best;
}

void Camera::OnEnable() { RenderRegistry::add(renderRegistry().cameras, this); }
void Camera::OnDisable() { RenderRegistry::remove(renderRegistry().cameras, this); }

Light* Light::main() {
    auto& lights = renderRegistry().lights;
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { RenderRegistry::add(renderRegistry().lights, this); }
void Light::OnDisable() { RenderRegistry::remove(renderRegistry().lights, this); }

// ---- ParticleSystem

float ParticleSystem::random01() {
    // xorshift32: effects keep their own sequence so they never shift the game's.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1; converting all 32 could
    // round up to 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::play() {
    playing = true;
    playTime = 0.f;
    rateCarry = 0.f;
    emit(settings.burstCount);
}

// Ends emission only; living particles keep moving in Update until their lifetime runs out.
void ParticleSystem::stop() { playing = false; }

void ParticleSystem::clear() { alive.clear(); }

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    const float spread = glm::radians(std::clamp(settings.spreadDegrees, 0.f, 180.f));
    // Equal steps of the cosine cover equal areas of a sphere, whereas equal steps of the angle
    // would crowd the axis. With a spread of 60 degrees cosMax is 0.5, and a draw of 0.5 gives
    // cosTheta 0.75, about 41 degrees off the axis.
    const float cosMax = std::cos(spread);
    for (int i = 0; i < count; ++i) {
        // Uniform direction inside the cone around +y.
        const float cosTheta = 1.f - random01() * (1.f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        // Maps the draw to -1..1 around the base value: speed 4 with variation 0.25 ranges from 3
        // to 5.
        const float speed = settings.speed * (1.f + settings.speedVariation * (random01() * 2.f - 1.f));
        const float life =
            std::max(0.01f, settings.lifetime * (1.f + settings.lifetimeVariation * (random01() * 2.f - 1.f)));
        // Stored in world space, so particles already emitted do not follow the object when it
        // moves or turns.
        alive.push_back({origin, rotation * local * speed, 0.f, life});
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (playing) {
        const float before = playTime;
        playTime += dt;
        if (settings.rate > 0.f && before < settings.duration) {
            // Counts only time inside the duration and carries the fraction over: at rate 10 and
            // 0.016 s frames each adds 0.16, so the first particle appears on the seventh.
            rateCarry += settings.rate * (std::min(playTime, settings.duration) - before);
            const int n = static_cast<int>(rateCarry);
            rateCarry -= static_cast<float>(n);
            emit(n);
        }
        if (playTime >= settings.duration) {
            // Subtracting the duration keeps the overshoot, so 1.03 s of a 1 s loop continues at
            // 0.03. A zero duration never loops, as it would burst on every frame.
            if (settings.loop && settings.duration > 0.f) {
                playTime -= settings.duration;
                rateCarry = 0.f;
                emit(settings.burstCount);
            } else {
                playing = false;
            }
        }
    }
    if (alive.empty()) return;
    // Clamped at zero because strong drag on a long frame would otherwise reverse the velocity:
    // drag 80 over 0.02 s gives -0.6.
    const float keep = std::max(0.f, 1.f - settings.drag * dt);
    const glm::vec3 pull(0.f, -settings.gravity * dt, 0.f);
    // Compacts in place: out never passes i, so a survivor only overwrites a slot already read,
    // and order is kept.
    std::size_t out = 0;
    for (std::size_t i = 0; i < alive.size(); ++i) {
        Particle p = alive[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * keep + pull;
        p.position += p.velocity * dt;
        alive[out++] = p;
    }
    alive.resize(out);
}

void ParticleSystem::OnEnable() { RenderRegistry::add(renderRegistry().particleSystems, this); }
void ParticleSystem::OnDisable() { RenderRegistry::remove(renderRegistry().particleSystems, this); }

// ---- TrailRenderer

void TrailRenderer::LateUpdate() {
    const float now = static_cast<float>(Time::time());
    const float life = std::max(time, 1e-3f);
    // Points are appended in order of birth, so the expired ones are at the front and the scan can
    // stop at the first live one.
    std::size_t expired = 0;
    while (expired < points.size() && now - points[expired].birth >= life) ++expired;
    if (expired > 0) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(expired));
    // Checked after expiry, so a trail that has stopped emitting still fades away.
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    const float minDistance = std::max(minVertexDistance, 0.f);
    // Measured from the last stored point rather than the last frame, so slow movement adds up
    // until it earns a new point.
    if (points.empty() || glm::distance(points.back().position, here) >= minDistance) points.push_back({here, now});
}

void TrailRenderer::OnEnable() { RenderRegistry::add(renderRegistry().trails, this); }
void TrailRenderer::OnDisable() { RenderRegistry::remove(renderRegistry().trails, this); }

}  // namespace engine
