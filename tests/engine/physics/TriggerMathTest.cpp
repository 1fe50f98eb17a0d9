// Contact geometry: whether a sphere touches each kind of volume, with the
// volume taken from a collider on a real transform so that position, rotation
// and scale are followed.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ArcCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include <functional>

using namespace engine;

namespace {

// One row of the table. The collider comes from a function so that its objects are created only
// when the row's turn comes, after the previous row's loop has been shut down.
struct TouchCase {
    const char* what;
    std::function<Collider&()> build;
    glm::vec3 ball;
    float radius;
    bool touches;
};

// Builds a box under a scaled parent. The position is in world space and the angles are local, so
// the parent's scale applies after the box's own turn.
BoxCollider& box(glm::vec3 size, glm::vec3 position = {}, glm::vec3 euler = {}, glm::vec3 parentScale = {1, 1, 1}) {
    GameObject& parent = GameObject::create("parent");
    parent.transform().setLocalScale(parentScale);
    GameObject& object = GameObject::create("box", &parent.transform());
    object.transform().setPosition(position);
    object.transform().setLocalEulerAngles(euler);
    BoxCollider& collider = object.addComponent<BoxCollider>();
    collider.setSize(size);
    return collider;
}

// Ring wall between radii 3 and 5, half a unit thick, open between -30 and +30 degrees.
ArcCollider& ring(float start = 30.f, float end = 330.f, glm::vec3 euler = {}, float scale = 1.f, float z = 0.f) {
    GameObject& object = GameObject::create("ring");
    object.transform().setLocalPosition({0, 0, z});
    object.transform().setLocalEulerAngles(euler);
    // Scale acts on the radii too: at 1.3 the inner radius becomes 3.9, so a ball of radius 0.5 at
    // 3.3 is 0.6 away and misses, though it would sit inside the unscaled wall.
    object.transform().setLocalScale(glm::vec3(scale));
    ArcCollider& collider = object.addComponent<ArcCollider>();
    collider.setRadii(3.f, 5.f);
    // The wall reaches 0.25 either side of its plane, so a ball of radius 0.5 touches at z = 0.7
    // (gap 0.45) but not at 0.8 (gap 0.55).
    collider.setThickness(0.5f);
    // The solid part runs from start up to end. With start above end it passes through 0, so 300
    // to 60 covers the 120 degrees around 0.
    collider.setAngles(start, end);
    return collider;
}

// Angles run from +X towards +Y, as the arc's do, so polar(0, r) lies in the default ring's
// opening. At radius 4, a ball at 25 degrees is 4 * sin 5 = 0.35 from the edge at 30 and touches;
// at 15 degrees it is 4 * sin 15 = 1.04 away and does not.
glm::vec3 polar(float degrees, float radius, float z = 0.f) {
    const float a = glm::radians(degrees);
    return {radius * std::cos(a), radius * std::sin(a), z};
}

TEST_F(EngineTest, SphereTouchesVolumesOnTheirTransforms) {
    const TouchCase cases[] = {
        {"box face, near",
         []() -> Collider& {
             // The face is at x = 1, so the gap is 0.4, within the radius of 0.5; the next row's
             // 0.6 is not.
             return box({2, 2, 2});
         },
         {1.4f, 0, 0},
         0.5f,
         true},
        {"box face, far",
         []() -> Collider& {
             return box({2, 2, 2});
         },
         {1.6f, 0, 0},
         0.5f,
         false},
        {"box edge, near",
         []() -> Collider& {
             // The distance to the edge at (1, 1) is 0.3 * sqrt 2 = 0.42, less than the radius.
             return box({2, 2, 2});
         },
         {1.3f, 1.3f, 0},
         0.5f,
         true},
        {"box edge, beyond the rounded corner",
         []() -> Collider& {
             // Here the distance is 0.4 * sqrt 2 = 0.57. Merely widening the box by the radius on
             // each axis would wrongly report a touch.
             return box({2, 2, 2});
         },
         {1.4f, 1.4f, 0},
         0.5f,
         false},
        {"box, ball inside",
         []() -> Collider& {
             // A centre inside the box counts as touching however small the ball is, so the volume
             // is solid and not just a surface.
             return box({2, 2, 2});
         },
         {0.2f, -0.3f, 0.1f},
         0.1f,
         true},
        {"box moved",
         []() -> Collider& {
             return box({1, 1, 1}, {0, 0, 35});
         },
         {0, 0, 35.9f},
         0.5f,
         true},
        {"box moved, ball at origin",
         []() -> Collider& {
             return box({1, 1, 1}, {0, 0, 35});
         },
         {},
         0.5f,
         false},
        {"box turned 45, its corner reaches the ball",
         []() -> Collider& {
             // The turned corner reaches x = 1.41, leaving a gap of 0.39; unturned, the face at 1
             // would leave 0.8 and miss.
             return box({2, 2, 2}, {}, {0, 0, 45});
         },
         {1.8f, 0, 0},
         0.5f,
         true},
        {"box turned 45, its face is past the ball",
         []() -> Collider& {
             // The ball is 1.70 from the centre along the face's normal, so the gap is 0.70.
             // Ignoring the turn would give 0.28 and a false touch.
             return box({2, 2, 2}, {}, {0, 0, 45});
         },
         {1.2f, 1.2f, 0},
         0.3f,
         false},
        {"long box turned about y points along z",
         []() -> Collider& {
             // After the turn the box reaches only 0.5 along x; unturned, it would reach 2 and
             // contain the ball.
             return box({4, 1, 1}, {}, {0, 90, 0});
         },
         {1.9f, 0, 0},
         0.05f,
         false},
        {"box stretched by its parent",
         []() -> Collider& {
             // The parent's scale takes the half width from 0.5 to 2, so a ball at 2.05 is 0.05
             // from the face.
             return box({1, 1, 1}, {}, {}, {4, 1, 1});
         },
         {2.05f, 0, 0},
         0.1f,
         true},
        {"box stretched by its parent, beyond",
         []() -> Collider& {
             return box({1, 1, 1}, {}, {}, {4, 1, 1});
         },
         {2.2f, 0, 0},
         0.1f,
         false},
        {"box stretched and turned",
         []() -> Collider& {
             // The parent stretches along its own x after the box has turned, so the box still
             // reaches only 0.5 along y.
             return box({1, 1, 1}, {}, {0, 0, 90}, {4, 1, 1});
         },
         {0, 1.9f, 0},
         0.05f,
         false},
        {"box stretched and turned, along its long side",
         []() -> Collider& {
             // The object's own scale applies before its turn, so the long side swings onto y and
             // reaches 2. Paired with the row above, this pins down the order of scale and
             // rotation.
             BoxCollider& c = box({1, 1, 1}, {}, {0, 0, 90});
             c.transform().setLocalScale({4, 1, 1});
             return c;
         },
         {0, 1.9f, 0},
         0.05f,
         true},
        {"sphere scaled by its object",
         []() -> Collider& {
             // The reach is 1 + 0.5 = 1.5, beyond the distance of 1.3; without the scale it would
             // be only 1.0.
             GameObject& o = GameObject::create("coin");
             o.transform().setLocalScale({2, 2, 2});
             return o.addComponent<SphereCollider>();  // radius 0.5 → 1
         },
         {1.3f, 0, 0},
         0.5f,
         true},
        {"sphere with an offset centre",
         []() -> Collider& {
             // The offset puts the centre at y = 4, so the distance is 0.9 against a reach of 1.0.
             SphereCollider& c = GameObject::create("coin").addComponent<SphereCollider>();
             c.setCenter({0, 4, 0});
             return c;
         },
         {0, 4.9f, 0},
         0.5f,
         true},
        {"sphere, apart",
         []() -> Collider& { return GameObject::create("coin").addComponent<SphereCollider>(); },
         {1.1f, 0, 0},
         0.5f,
         false},
        {"ring, in its wall", []() -> Collider& { return ring(); }, polar(90, 4.5f), 0.5f, true},
        {"ring, opposite its opening", []() -> Collider& { return ring(); }, polar(180, 4.5f), 0.5f, true},
        {"ring, in the middle of the opening", []() -> Collider& { return ring(); }, polar(0, 4.5f), 0.5f, false},
        {"ring, grazing the opening's edge", []() -> Collider& { return ring(); }, polar(25, 4.f), 0.5f, true},
        {"ring, clear of the opening's edge", []() -> Collider& { return ring(); }, polar(15, 4.f), 0.5f, false},
        {"ring, in the hole, near the inner edge", []() -> Collider& { return ring(); }, polar(90, 2.6f), 0.5f, true},
        {"ring, in the hole", []() -> Collider& { return ring(); }, polar(90, 2.2f), 0.5f, false},
        {"ring, past the outer edge", []() -> Collider& { return ring(); }, polar(90, 5.6f), 0.5f, false},
        {"ring, just in front", []() -> Collider& { return ring(); }, polar(90, 4.5f, 0.7f), 0.5f, true},
        {"ring, in front", []() -> Collider& { return ring(); }, polar(90, 4.5f, 0.8f), 0.5f, false},
        {"ring turned half a turn: opening now at 180",
         []() -> Collider& {
             // The opening, centred on 0, moves to 180, so a ball that would hit the unturned ring
             // now passes.
             return ring(30, 330, {0, 0, 180});
         },
         polar(180, 4.5f), 0.5f, false},
        {"ring turned half a turn: wall now at 0",
         []() -> Collider& {
             return ring(30, 330, {0, 0, 180});
         },
         polar(0, 4.5f), 0.5f, true},
        {"ring whose angles wrap through 0", []() -> Collider& { return ring(300, 60); }, polar(0, 4.5f), 0.5f, true},
        {"ring whose angles wrap through 0, outside", []() -> Collider& { return ring(300, 60); }, polar(180, 4.5f),
         0.5f, false},
        {"narrow sector, beside it", []() -> Collider& { return ring(80, 100); }, polar(60, 4.5f), 0.5f, false},
        {"full ring", []() -> Collider& { return ring(0, 360); }, polar(0, 4.5f), 0.5f, true},
        {"ring scaled up: the hole grows", []() -> Collider& { return ring(30, 330, {}, 1.3f); }, polar(90, 3.3f), 0.5f,
         false},
        {"ring far down the tube", []() -> Collider& { return ring(30, 330, {}, 1.f, 35.f); }, polar(90, 4.5f, 35.2f),
         0.5f, true},
        {"ring far down the tube, ball at the start", []() -> Collider& { return ring(30, 330, {}, 1.f, 35.f); },
         polar(90, 4.5f), 0.5f, false},
    };
    for (const TouchCase& c : cases) {
        const Collider& collider = c.build();
        // No frame is stepped after building, so the volume must follow the transform as it stands
        // at this call.
        const TriggerVolume volume = collider.worldVolume();
        EXPECT_EQ(sphereTouches(volume, c.ball, c.radius), c.touches) << c.what;
        // A path of no length agrees with the resting test.
        EXPECT_EQ(firstContact(volume, c.ball, c.ball, c.radius).has_value(), c.touches) << c.what;
        FrameLoop::shutdown();
    }
}

TEST_F(EngineTest, FirstContactAlongAPath) {
    // The volumes here are filled in by hand, so the path test is checked without colliders or
    // transforms.
    TriggerVolume wall;
    wall.shape = ColliderShape::Box;
    wall.center = {0, 0, 10};
    wall.halfExtents = {5, 5, 0.25f};
    // Entering the wall's near face (z = 9.75) with radius 0.5 happens at z = 9.25.
    const std::optional<float> t = firstContact(wall, {0, 0, 0}, {0, 0, 20}, 0.5f);
    ASSERT_TRUE(t.has_value());
    // The result is a fraction of the path, about 9.25 / 20 = 0.4625, and is scaled back to units
    // before comparing.
    EXPECT_NEAR(*t * 20.f, 9.25f, 0.02f);
    // Beside the wall all the way: no contact, however close.
    EXPECT_FALSE(firstContact(wall, {5.51f, 0, 0}, {5.51f, 0, 20}, 0.5f).has_value());
    // Ending just short of it: none either.
    EXPECT_FALSE(firstContact(wall, {0, 0, 0}, {0, 0, 9.2f}, 0.5f).has_value());

    TriggerVolume ring;
    ring.shape = ColliderShape::Arc;
    ring.radius = 5.f;
    // With no inner radius the arc is a solid sector without a hole, so only the opening lets a
    // ball through.
    ring.innerRadius = 0.f;
    ring.halfThickness = 0.25f;
    // The opening spans 60 degrees around +X. At radius 4 its middle is 4 * sin 30 = 2 from either
    // edge, well clear of a ball of radius 0.5.
    setArcAngles(ring, 30.f, 330.f);
    // A ball running along z through the middle of the opening passes freely...
    EXPECT_FALSE(firstContact(ring, {4.f, 0, -5}, {4.f, 0, 5}, 0.5f).has_value());
    // ...but a ball turning across the opening's edge on its way hits the wall.
    const std::optional<float> turning = firstContact(ring, polar(0, 4.f, -1.f), polar(60, 4.f, 1.f), 0.5f);
    ASSERT_TRUE(turning.has_value());
    // Both ends of the path are 0.75 in front of or behind the wall, out of the ball's reach, so
    // the contact must lie strictly between. Halfway, at z = 0, the centre is exactly at 30
    // degrees, on the opening's edge.
    EXPECT_GT(*turning, 0.f);
    EXPECT_LT(*turning, 1.f);
}

}  // namespace
