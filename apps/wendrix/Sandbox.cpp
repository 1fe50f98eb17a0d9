/*
 * Builds a scene in which a ball rolls down an endless tube, and drives it each frame. The builder
 * makes the objects once and hands the driver plain pointers to those it moves: ball and camera
 * advance in z, while dragging turns the parent object that holds the tube, walls, gates and
 * coins. Whatever falls far enough behind is moved forward by one lap of 200 units, so the ball
 * can go on without new objects. Coins hide themselves on contact with the ball and are switched
 * on again by that same move.
 */
#include "Sandbox.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinPattern.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace sandbox {
namespace {

using namespace engine;

constexpr float kTubeRadius = 4.f;
constexpr float kSegmentLength = 25.f;
constexpr int kSegments = 8;
// One lap: 8 segments of 25 units make 200. Recycled objects jump by exactly this, so obstacles
// have to fit within one lap too.
constexpr float kSpan = kSegmentLength * kSegments;
constexpr float kBallRadius = 0.45f;
// Over a radius of 0.45 this is a roll of 20 radians, about 1146 degrees, a second.
constexpr float kBallSpeed = 9.f;
constexpr float kDegreesPerPixel = 0.3f;

// Six hues that stay apart for colour-blind players.
constexpr glm::vec4 kPalette[] = {rgb(0x2F7CF6), rgb(0xFF8A1F), rgb(0xE63E9B),
                                  rgb(0x12B5A5), rgb(0xFFC928), rgb(0x8A5CF6)};
constexpr glm::vec4 kGold = rgb(0xFFC53A);
constexpr glm::vec3 kFog{0.86f, 0.89f, 0.97f};

/// Turns its object about the tube's axis at a steady rate.
class Spin : public Component {
public:
    explicit Spin(glm::vec3 degreesPerSecond) : rate(degreesPerSecond) {}

protected:
    // Scaled by the frame time, so the speed doesn't depend on the frame rate. The cube rings pass
    // 25 about z; the coins pass 90 about y, a full turn in 4 seconds.
    void Update() override { transform().rotate(rate * Time::deltaTime()); }

private:
    glm::vec3 rate;
};

/// A coin on the floor: the ball's trigger contact bursts it and hides it until its segment comes round again.
class CoinPickup : public Component {
public:
    // Shared by the coins and not owned. build sets it last, and OnTriggerEnter uses it without a
    // test, so it must be set before the first contact.
    ParticleSystem* burst = nullptr;

protected:
    // The burst sits on an object of its own, so switching the coin off doesn't switch it off too.
    // It is moved before it plays so that the sparks start at the coin.
    void OnTriggerEnter(Collider&) override {
        burst->transform().setPosition(transform().position());
        burst->play();
        gameObject().setActive(false);
    }
};

/// Moves the ball down the tube, turns the world under the player's drag,
/// keeps the camera behind the ball and recycles what falls behind.
class Driver : public Component {
public:
    // Not owned, like the three below. Update uses them untested, so build has to set all four
    // before the first Update.
    Transform* world = nullptr;
    Transform* ball = nullptr;
    Transform* ballMesh = nullptr;
    Transform* camera = nullptr;
    // Direct children of world. The cubes of a ring are not listed, as they follow their parent.
    std::vector<Transform*> recycled;

protected:
    void Update() override {
        const float dt = Time::deltaTime();
        // The drag is summed and the whole rotation set from the sum. The ball itself stays at x =
        // 0 on the floor, and the turning world brings coins and openings round to it.
        angle += Input::swipeDeltaX() * kDegreesPerPixel;
        world->setLocalEulerAngles({0.f, 0.f, angle});
        glm::vec3 p = ball->position();
        p.z += kBallSpeed * dt;
        ball->setPosition(p);
        // Roll: distance over radius, about the x axis.
        ballMesh->rotate({kBallSpeed * dt / kBallRadius * glm::degrees(1.f), 0.f, 0.f});
        // Uses the z just computed, so the camera keeps exactly 8 units behind the ball. It is not
        // a child of world, so a drag doesn't tilt the view.
        camera->setPosition({0.f, -kTubeRadius + 3.1f, p.z - 8.f});
        camera->setLocalEulerAngles({5.f, 0.f, 0.f});
        for (Transform* t : recycled) {
            glm::vec3 local = t->localPosition();
            // World stays at the origin and turns only about z, so a local z can be compared with
            // the ball's. The first tube, at -15, moves once the ball passes z = 22 and lands at
            // 185, one segment length after the last one at 160.
            if (local.z + kSegmentLength < p.z - 12.f) {
                local.z += kSpan;
                t->setLocalPosition(local);
                // Brings a collected coin back for the next lap.
                t->gameObject().setActive(true);
            }
        }
    }

private:
    float angle = 0.f;
};

MeshRenderer& addRenderer(GameObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
    return o.addComponent<MeshRenderer>(mesh, material);
}

MaterialPtr obstacleMaterial(const char* name) {
    auto m = Material::make(name, ShaderKind::Lit, glm::vec4(1.f));
    m->specular = 0.35f;
    m->glossiness = 32.f;
    m->rim = 0.3f;
    return m;
}

// The Driver is made early so that the loops can add to recycled as they create objects; its ball
// pointers and the coins' burst are filled in near the end, once those objects exist.
void build(Scene&) {
    RenderSettings& rs = RenderSettings::current();
    rs.ambient = {0.66f, 0.68f, 0.74f};
    rs.fogColor = kFog;
    rs.fogStart = 25.f;
    // Fog is complete at 130, short of the far plane at 160, and the clear colour equals the fog
    // colour, so things fade in. A recycled object lands about 171 units ahead of the camera,
    // beyond both.
    rs.fogEnd = 130.f;

    GameObject& camObject = GameObject::create("Main Camera");
    Camera& cam = camObject.addComponent<Camera>();
    cam.fieldOfView = 62.f;
    cam.nearClip = 0.2f;
    cam.farClip = 160.f;
    cam.clearColor = glm::vec4(kFog, 1.f);

    GameObject& lightObject = GameObject::create("Light");
    lightObject.transform().setLocalEulerAngles({55.f, -25.f, 0.f});
    Light& light = lightObject.addComponent<Light>();
    light.intensity = 0.45f;

    GameObject& worldObject = GameObject::create("World");
    Transform& world = worldObject.transform();

    auto tubeSkin = Material::make("TubeSkin", ShaderKind::Lit, glm::vec4(0.92f, 0.92f, 0.92f, 1.f));
    tubeSkin->texture = skins::stripes(kTubeStripeA, kTubeStripeB, 8, skins::Direction::Along, 0.12f);
    tubeSkin->specular = 0.f;
    tubeSkin->rim = 0.f;
    const MeshPtr tube = meshes::tubeSegment(kTubeRadius, kSegmentLength, 48, 4);

    auto& driver = GameObject::create("Sandbox").addComponent<Driver>();
    driver.world = &world;
    driver.camera = &camObject.transform();

    for (int i = 0; i < kSegments; ++i) {
        GameObject& seg = GameObject::create("Tube", &world);
        seg.transform().setLocalPosition({0.f, 0.f, kSegmentLength * static_cast<float>(i) - 15.f});
        addRenderer(seg, tube, tubeSkin);
        driver.recycled.push_back(&seg.transform());
    }

    const MaterialPtr walls = obstacleMaterial("Obstacle");
    const MeshPtr ring = meshes::ringWall(1.7f, kTubeRadius - 0.02f, 0.6f, 80.f);
    const MeshPtr cube = meshes::cube(glm::vec3(1.f));
    const MeshPtr coin = meshes::coin(0.55f, 0.14f);
    auto coinSkin = Material::make("Coin", ShaderKind::Lit, kGold);
    coinSkin->specular = 0.9f;
    coinSkin->glossiness = 48.f;
    coinSkin->rim = 0.35f;
    coinSkin->emission = 0.12f;

    std::vector<CoinPickup*> coins;
    int hue = 0;
    for (int k = 0; k < 12; ++k) {
        // Rows stand 16 apart from z = 18 to 194, within one lap of 200, so a moved row doesn't
        // land on another: the first comes back at 218.
        const float z = 18.f + 16.f * static_cast<float>(k);
        const glm::vec4 color = kPalette[hue++ % 6];
        if (k % 3 == 0) {
            // A ring wall whose opening turns.
            GameObject& o = GameObject::create("Ring", &world);
            o.transform().setLocalPosition({0.f, 0.f, z});
            // The start of the swing. Row 3 goes from 120 to 200 degrees; even rows go 80 the
            // other way, row 6 from 240 to 160. At 2.2 seconds each way the motion repeats every
            // 4.4.
            o.transform().setLocalEulerAngles({0.f, 0.f, 40.f * static_cast<float>(k)});
            addRenderer(o, ring, walls).material().color = color;
            // The opening swings back and forth, eased at both ends.
            tweenLocalRotation(o.transform(), {0.f, 0.f, 40.f * static_cast<float>(k) + (k % 2 ? 80.f : -80.f)}, 2.2f,
                               RotateMode::Beyond360)
                .setEase(Ease::InOutSine)
                .setLoops(-1, LoopType::Yoyo);
            driver.recycled.push_back(&o.transform());
        } else if (k % 3 == 1) {
            // A ring of cubes on the wall with a gap of three.
            GameObject& o = GameObject::create("CubeRing", &world);
            o.transform().setLocalPosition({0.f, 0.f, z});
            for (int c = 0; c < 16; ++c) {
                // Slots are 22.5 degrees apart with 0 at the floor, so leaving out 6, 7 and 8
                // centres the gap on 157.5 degrees, near the top before the ring turns.
                if (c >= 6 && c < 9) continue;
                GameObject& piece = GameObject::create("Cube", &o.transform());
                const float a = 22.5f * static_cast<float>(c);
                piece.transform().setLocalEulerAngles({0.f, 0.f, a});
                // 0.75 is half the cube's height of 1.5, so its outer face meets the tube wall at
                // 4 and its inner face lies at 2.5.
                const float r = kTubeRadius - 0.75f;
                piece.transform().setLocalPosition(
                    {r * std::sin(glm::radians(a)), -r * std::cos(glm::radians(a)), 0.f});
                piece.transform().setLocalScale({1.2f, 1.5f, 1.2f});
                addRenderer(piece, cube, walls).material().color = color;
            }
            o.addComponent<Spin>(glm::vec3(0.f, 0.f, 25.f));
            driver.recycled.push_back(&o.transform());
        } else {
            // A short line of coins along the floor.
            for (int c = 0; c < 5; ++c) {
                GameObject& o = GameObject::create("Coin", &world);
                // Here k is 2, 5, 8 or 11, which gives 0, -40, 20 or -20 degrees from the floor:
                // the first line lies straight ahead, the others need a drag.
                const float a = glm::radians(20.f * static_cast<float>(k % 5) - 40.f);
                const float r = kTubeRadius - 0.85f;
                o.transform().setLocalPosition(
                    {r * std::sin(a), -r * std::cos(a), z - 4.f + 2.f * static_cast<float>(c)});
                o.transform().setLocalEulerAngles({0.f, 0.f, glm::degrees(a)});
                addRenderer(o, coin, coinSkin);
                o.addComponent<Spin>(glm::vec3(0.f, 90.f, 0.f));
                // Only the coins and the ball get a collider in this scene, so the ball passes
                // through walls and gates.
                o.addComponent<SphereCollider>().setRadius(0.6f);
                coins.push_back(&o.addComponent<CoinPickup>());
                driver.recycled.push_back(&o.transform());
            }
        }
    }

    // A translucent gate panel across the floor lane, once per lap.
    auto glass = Material::make("Gate", ShaderKind::Lit, rgb(0x9B6BFF, 0.45f));
    glass->blend = BlendMode::Transparent;
    glass->doubleSided = true;
    glass->specular = 0.6f;
    glass->rim = 0.5f;
    const MeshPtr gate = meshes::gatePanel(2.6f, 1.8f, 0.08f);
    // Halfway between rows: 58 lies between those at 50 and 66, 154 between 146 and 162.
    for (const float z : {58.f, 154.f}) {
        GameObject& o = GameObject::create("Gate", &world);
        o.transform().setLocalPosition({0.f, -kTubeRadius + 1.1f, z});
        addRenderer(o, gate, glass);
        driver.recycled.push_back(&o.transform());
    }

    GameObject& ballObject = GameObject::create("Ball");
    // The centre sits one radius plus 0.02 above the tube's floor, at y = -3.53. Driver changes
    // only z, so this height holds for the whole run.
    ballObject.transform().setPosition({0.f, -kTubeRadius + kBallRadius + 0.02f, 0.f});
    // The mesh is a child so that the roll turns it alone; the trail and the collider sit on the
    // parent, which doesn't rotate.
    GameObject& ballMesh = GameObject::create("BallMesh", &ballObject.transform());
    auto ballSkin = Material::make("BallSkin", ShaderKind::Lit, glm::vec4(1.f));
    ballSkin->texture = skins::checks(rgb(0xFF6A2B), rgb(0xFFF4E8), 8, 4, 0.05f);
    ballSkin->specular = 0.85f;
    ballSkin->glossiness = 64.f;
    ballSkin->rim = 0.25f;
    addRenderer(ballMesh, meshes::sphere(kBallRadius, 32, 20), ballSkin);
    TrailRenderer& trail = ballObject.addComponent<TrailRenderer>();
    // At 9 units a second this gives a tail of about 3.15 units.
    trail.time = 0.35f;
    trail.startWidth = kBallRadius * 1.6f;
    trail.endWidth = 0.05f;
    trail.startColor = rgb(0xFF7A33, 0.75f);
    trail.endColor = rgb(0xFFB070, 0.f);
    trail.minVertexDistance = 0.2f;
    SphereCollider& ballCollider = ballObject.addComponent<SphereCollider>();
    ballCollider.setRadius(kBallRadius);
    ballCollider.setMoving(true);
    driver.ball = &ballObject.transform();
    driver.ballMesh = &ballMesh.transform();

    GameObject& burstObject = GameObject::create("CoinBurst");
    ParticleSystem& burst = burstObject.addComponent<ParticleSystem>();
    burst.settings.burstCount = 28;
    burst.settings.spreadDegrees = 70.f;
    burst.settings.speed = 5.f;
    burst.settings.lifetime = 0.6f;
    burst.settings.gravity = 5.f;
    burst.settings.startSize = 0.28f;
    burst.settings.endSize = 0.04f;
    burst.settings.startColor = rgb(0xFFF3B0, 1.f);
    burst.settings.endColor = rgb(0xFFB020, 0.f);
    burst.settings.blend = BlendMode::Transparent;
    for (CoinPickup* c : coins) c->burst = &burst;
}

}  // namespace

void registerScene() { SceneManager::registerScene(kSceneName, build); }

}  // namespace sandbox
