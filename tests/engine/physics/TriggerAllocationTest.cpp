// Contact steps over a level's worth of triggers allocate nothing once running,
// contacts included.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ArcCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

using namespace engine;

namespace {

// Adds each enter to a counter owned by the test; the pointer must be set before the first
// contact. The handler itself allocates nothing, so it can't disturb the measurement.
struct EnterCounter : Component {
    int* enters = nullptr;
    void OnTriggerEnter(Collider&) override { ++*enters; }
};

TEST_F(EngineTest, TriggerStepsMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    int enters = 0;
    // Thirty obstacles stand 35 units apart from z = 10, each with 16 cubes on a circle of radius
    // 4 and an arc collider on the root.
    for (int o = 0; o < 30; ++o) {
        GameObject& obstacle = GameObject::create("obstacle");
        obstacle.transform().setPosition({0, 0, 10.f + 35.f * o});
        for (int k = 0; k < 16; ++k) {
            GameObject& cube = GameObject::create("cube", &obstacle.transform());
            cube.transform().setLocalEulerAngles({0, 0, 22.5f * k});
            cube.transform().setLocalPosition(
                glm::vec3(4.f * std::cos(glm::radians(22.5f * k)), 4.f * std::sin(glm::radians(22.5f * k)), 0));
            cube.addComponent<BoxCollider>().setSize({1.2f, 1.2f, 1.2f});
            cube.addComponent<EnterCounter>().enters = &enters;
        }
        ArcCollider& ring = obstacle.addComponent<ArcCollider>();
        ring.setRadii(0.f, 5.f);
        ring.setAngles(40.f, 320.f);
    }
    for (int c = 0; c < 100; ++c) {
        GameObject& coin = GameObject::create("coin");
        coin.transform().setPosition({0, -4.5f, 5.f + 10.f * c});
        coin.addComponent<SphereCollider>().setRadius(0.6f);
    }
    GameObject& ball = GameObject::create("ball");
    ball.addComponent<EnterCounter>().enters = &enters;
    SphereCollider& body = ball.addComponent<SphereCollider>();
    body.setMoving(true);
    float z = 0.f;
    float angle = 0.f;
    // Moves the ball 0.75 units along z and 2 degrees around a circle of radius 4.5 per frame, so
    // it meets different parts of the obstacles.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            z += 45.f / 60.f;
            angle += 2.f;
            ball.transform().setPosition(
                {4.5f * std::sin(glm::radians(angle)), -4.5f * std::cos(glm::radians(angle)), z});
            step(1, 1.f / 60.f);
        }
    };
    // These frames carry the ball to z = 90, past the obstacles at 10, 45 and 80, so contacts
    // occur before counting starts.
    run(120);  // warm-up: lists reach their size

    const std::size_t before = allocations::count();
    run(600);
    const std::size_t made = allocations::count() - before;

    EXPECT_EQ(made, 0u);
    // Without real contacts, zero allocations would prove little. The count includes the warm-up.
    EXPECT_GT(enters, 20);
}

}  // namespace
