// Per-frame cost of trigger contacts: one ball running at 45 units a second
// through a full level's triggers (30 obstacles, 100 coins, a finish line of
// swinging gates), with the same level and no ball as the baseline.

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ArcCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kSpacing = 35.f;
constexpr int kObstacles = 30;
constexpr int kCoins = 100;
constexpr int kGates = 6;
constexpr float kFirstObstacle = 20.f;
// One spacing past the last obstacle: obstacles stand at 20, 55 and so on up to 1035, and the
// finish is at 20 + 35 × 30 = 1070.
constexpr float kFinish = kFirstObstacle + kSpacing * kObstacles;

enum class Obstacles { Rings, Cubes };

// Adds to a total shared by the whole level. The pointer must be set before a contact can arrive,
// and the long it points to must outlive the component.
struct EnterCounter : Component {
    long* enters = nullptr;
    void OnTriggerEnter(Collider&) override { ++*enters; }
};

// A ring wall: the solid arc and, in its opening, a thin arc that counts a pass.
void ringObstacle(Transform& container, long& enters) {
    ArcCollider& wall = container.gameObject().addComponent<ArcCollider>();
    wall.setRadii(0.f, 5.f);
    wall.setThickness(0.5f);
    // The solid part spans 290 degrees, from 35 round to 325, which leaves an opening of 70
    // degrees centred on angle 0.
    wall.setAngles(35.f, 325.f);
    GameObject& pass = GameObject::create("pass", &container);
    pass.transform().setLocalPosition({0, 0, 0.6f});
    ArcCollider& opening = pass.addComponent<ArcCollider>();
    opening.setRadii(0.f, 5.f);
    opening.setThickness(0.2f);
    // The wall's two angles swapped: from 325 through 0 to 35, the 70 degrees the wall leaves
    // free.
    opening.setAngles(325.f, 35.f);
    pass.addComponent<EnterCounter>().enters = &enters;
    container.gameObject().addComponent<EnterCounter>().enters = &enters;
}

// Sixteen cube slots around the wall, each a part turned to its angle with a
// sliding container holding the cube, plus a full disc behind them that counts a pass.
void cubeObstacle(Transform& container, long& enters) {
    for (int k = 0; k < 16; ++k) {
        GameObject& part = GameObject::create("part", &container);
        // 16 slots of 22.5 degrees make one full turn.
        part.transform().setLocalEulerAngles({0, 0, 22.5f * k});
        GameObject& slide = GameObject::create("slide", &part.transform());
        // The offset is in the turned part's space, so the same value for each slot puts the cubes
        // on a circle of radius 2.5, or 3.25 after the container's scale of 1.3.
        slide.transform().setLocalPosition({0, -2.5f, 0});
        slide.addComponent<BoxCollider>().setSize({1.f, 1.f, 1.f});
        slide.addComponent<EnterCounter>().enters = &enters;
    }
    GameObject& pass = GameObject::create("pass", &container);
    pass.transform().setLocalPosition({0, 0, 1.f});
    ArcCollider& disc = pass.addComponent<ArcCollider>();
    disc.setRadii(0.f, 5.f);
    disc.setThickness(0.2f);
    pass.addComponent<EnterCounter>().enters = &enters;
}

// Both kinds share the coins and gates, so the kinds differ only in their obstacles. Rings give 2
// colliders per obstacle and cubes 17, so with 100 coins and 12 gate boxes the level holds 172 or
// 622 colliders. The address of enters is kept in the counters, so it must stay valid until the
// level is gone.
void buildLevel(Obstacles kind, long& enters) {
    for (int o = 0; o < kObstacles; ++o) {
        GameObject& obstacle = GameObject::create("obstacle");
        obstacle.transform().setPosition({0, 0, kFirstObstacle + kSpacing * o});
        GameObject& container = GameObject::create("container", &obstacle.transform());
        // Each obstacle is turned 17 degrees further than the one before, so openings and cubes do
        // not line up along the level.
        container.transform().setLocalEulerAngles({0, 0, 17.f * o});
        // The scale takes a ring's outer radius from 5 to 6.5, which leaves the ball's path, 4.5
        // from the axis, within the wall.
        container.transform().setLocalScale(glm::vec3(1.3f));
        if (kind == Obstacles::Rings)
            ringObstacle(container.transform(), enters);
        else
            cubeObstacle(container.transform(), enters);
    }
    for (int c = 0; c < kCoins; ++c) {
        GameObject& coin = GameObject::create("coin");
        // Coins run from 10 to 1000 in steps of 10, so they lie among the obstacles and end before
        // the finish.
        coin.transform().setPosition({0, 0, 10.f + 10.f * c});
        GameObject& turn = GameObject::create("container", &coin.transform());
        turn.transform().setLocalEulerAngles({0, 0, 13.f * c});
        GameObject& visual = GameObject::create("visual", &turn.transform());
        visual.transform().setLocalPosition({0, -4.3f, 0});
        visual.addComponent<SphereCollider>().setRadius(0.6f);
        visual.addComponent<EnterCounter>().enters = &enters;
    }
    // Gates: a swinging panel (impact) with an opening (pass) each.
    for (int g = 0; g < kGates; ++g) {
        GameObject& gate = GameObject::create("gate");
        gate.transform().setPosition({0, 0, kFinish + 8.f * g});
        GameObject& swing = GameObject::create("swing", &gate.transform());
        swing.transform().setLocalEulerAngles({0, 0, 30.f * g});
        GameObject& panel = GameObject::create("panel", &swing.transform());
        // The panel covers x from -5 to 0 and the opening 0 to 5, both 10 high, so together they
        // fill a 10 by 10 square around the axis.
        panel.transform().setLocalPosition({-2.5f, 0, 0});
        panel.addComponent<BoxCollider>().setSize({5.f, 10.f, 0.4f});
        panel.addComponent<EnterCounter>().enters = &enters;
        GameObject& opening = GameObject::create("opening", &swing.transform());
        opening.transform().setLocalPosition({2.5f, 0, 0});
        opening.addComponent<BoxCollider>().setSize({5.f, 10.f, 0.4f});
        opening.addComponent<EnterCounter>().enters = &enters;
    }
}

// Moves the ball by hand, one step per iteration, so each measured frame contains one move and its
// contacts. The counters point at the local enters, so the frame loop is shut down before it goes
// out of scope.
void runLevel(benchmark::State& state, Obstacles kind) {
    long enters = 0;
    buildLevel(kind, enters);
    GameObject& root = GameObject::create("ball");
    GameObject& pivot = GameObject::create("pivot", &root.transform());
    GameObject& ball = GameObject::create("visual", &pivot.transform());
    // The ball hangs 4.5 below the pivot, so turning the pivot carries it round the axis while the
    // root carries it forward.
    ball.transform().setLocalPosition({0, -4.5f, 0});
    SphereCollider& body = ball.addComponent<SphereCollider>();
    body.setRadius(0.5f);
    body.setMoving(true);
    ball.addComponent<EnterCounter>().enters = &enters;
    // 1070 + 48 = 1118, which is 8 past the last gate at 1110, so a lap passes all six gates
    // before it wraps.
    const float end = kFinish + 8.f * kGates;
    float z = 0.f;
    float angle = 0.f;
    FrameLoop::Step(1.f / 60.f);
    for (auto _ : state) {
        // 0.75 units per frame. The wrap comes on the frame where z would reach 1118.25, so a lap
        // takes 1491 frames.
        z += 45.f / 60.f;
        // 90 degrees a second. The angle is not reset at the wrap: a lap adds 2236.5 degrees, 76.5
        // past whole turns, so the next lap meets the obstacles at other angles.
        angle += 1.5f;
        if (z > end) {
            z = 0.f;
            // The jump from the end back to 0 is not travel through the level, so the sweep is
            // restarted before the new position is set.
            body.restartSweep();
        }
        root.transform().setPosition({0, 0, z});
        pivot.transform().setLocalEulerAngles({0, 0, angle});
        FrameLoop::Step(1.f / 60.f);
    }
    // kAvgIterations divides the total by the iteration count, so 300 enters over 1500 frames show
    // as 0.2.
    state.counters["enters/frame"] =
        benchmark::Counter(static_cast<double>(enters), benchmark::Counter::kAvgIterations);
    FrameLoop::shutdown();
}

void BM_BallThroughRingLevel(benchmark::State& state) { runLevel(state, Obstacles::Rings); }
BENCHMARK(BM_BallThroughRingLevel)->Unit(benchmark::kMicrosecond);

void BM_BallThroughCubeLevel(benchmark::State& state) { runLevel(state, Obstacles::Cubes); }
BENCHMARK(BM_BallThroughCubeLevel)->Unit(benchmark::kMicrosecond);

// The frame loop alone over the cube level with no moving ball: no contact step runs.
void BM_CubeLevelWithoutBall(benchmark::State& state) {
    long enters = 0;
    buildLevel(Obstacles::Cubes, enters);
    FrameLoop::Step(1.f / 60.f);
    for (auto _ : state) FrameLoop::Step(1.f / 60.f);
    FrameLoop::shutdown();
}
BENCHMARK(BM_CubeLevelWithoutBall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
