// A running level makes and drops many short tweens every frame: once the
// pool has grown, none of that may touch the heap.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"

#include <array>

using namespace engine;

namespace {

struct Churn : Component {
    std::array<float, 64> values{};
    std::array<Tween, 64> running{};
    int completes = 0;
    int frame = 0;

    void Update() override {
        ++frame;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Half are killed young (some completing), half run out by themselves.
            if (i % 2 == 0) running[i].kill(i % 4 == 0);
            float* v = &values[i];
            running[i] = Tween::to(
                             this, [v] { return *v; }, [v](float x) { *v = x; }, *v + 1.f, 0.05f)
                             .setEase(i % 3 ? Ease::OutQuad : Ease::InOutBack)
                             .OnComplete([this] { ++completes; });
        }
        if (frame % 5 == 0) {
            float* v = &values[0];
            Sequence::create(this)
                .append(Tween::to(
                    this, [v] { return *v; }, [v](float x) { *v = x; }, 3.f, 0.1f))
                .appendInterval(0.05f)
                .appendCallback([this] { ++completes; })
                .setLoops(2, LoopType::Yoyo);
            punchScale(transform(), glm::vec3(0.2f), 0.25f);
            shakePosition(transform(), 0.3f, glm::vec3(0.6f), 50, 90.f, false, false);
        }
    }
};

TEST_F(EngineTest, SteadyFramesOfTweenChurnMakeNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    Churn& churn = GameObject::create("churn").addComponent<Churn>();
    step(120, 1.f / 60.f);  // warm-up: the pool reaches the size this churn needs

    const int completesBefore = churn.completes;
    const std::size_t before = allocations::count();
    step(600, 1.f / 60.f);
    const std::size_t made = allocations::count() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_GT(churn.completes - completesBefore, 600 * 16);
}

}  // namespace
