// Pooled effects: reuse in arrival order, pose, lifetime, separate pools, the
// death effect's material, and what happens to an effect of no pool.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Time.h"
#include "game/world/FXPoolManager.h"
#include "game/world/FeedbackTemplates.h"

#include <glm/glm.hpp>

#include <vector>

using namespace engine;

namespace {

// Quarter-second frames keep game time exact, so the two-second lifetime
// ends on a known frame.
constexpr float kFrame = 0.25f;

// Builds a pool manager with its effects assigned and inspects the pooled objects through its
// child transforms. The helpers define the two states an effect may be in, and each checks the
// flag, the container and the particles together, so a half-reset effect counts as neither.
class FXPoolTest : public EngineTest {
protected:
    FXPoolManager& makeManager() {
        FXPoolManager& manager = GameObject::create("FXPool").addComponent<FXPoolManager>();
        // The effect templates must be assigned before the first Play call, which makes its
        // effects from them.
        FeedbackTemplates::AssignEffects(manager);
        return manager;
    }
    // Every effect the manager has made, in the order it made them.
    static std::vector<FXPoolable*> effects(const FXPoolManager& manager) {
        std::vector<FXPoolable*> out;
        // Pooled effects stay children of the manager whether playing or idle, so the list only
        // grows and an index keeps naming the same effect.
        for (Transform* child : manager.transform().children())
            if (auto* fx = child->gameObject().getComponent<FXPoolable>()) out.push_back(fx);
        return out;
    }
    static bool isPlaying(const FXPoolable& fx) {
        return fx.IsAlive() && fx.Container()->activeSelf() && !fx.Particles()->particles().empty();
    }
    static bool isIdle(const FXPoolable& fx) {
        // A birth time of 0 marks an effect at rest.
        return !fx.IsAlive() && fx.BirthTime() == 0.f && !fx.Container()->activeSelf() &&
               fx.Particles()->particles().empty();
    }
};

TEST_F(FXPoolTest, CoinsWithinALifetimeUseTwoEffectsAndALaterCoinReusesTheOldest) {
    FXPoolManager& manager = makeManager();
    // Moves the clock on before the first effect is born, so that its birth time differs from the
    // 0 of an idle one.
    step(1, kFrame);

    manager.PlayCoinCollectedFX({0.f, -3.f, 10.f}, {0.f, 1.f, 0.f});
    const double firstBirth = Time::time();
    // Half a second passes, so the first effect is still playing and the second coin cannot reuse
    // it.
    step(2, kFrame);
    manager.PlayCoinCollectedFX({1.f, -3.f, 20.f}, {0.f, 1.f, 0.f});

    std::vector<FXPoolable*> made = effects(manager);
    ASSERT_EQ(made.size(), 2u);
    FXPoolable* first = made[0];
    FXPoolable* second = made[1];
    EXPECT_TRUE(isPlaying(*first));
    EXPECT_TRUE(isPlaying(*second));
    EXPECT_FLOAT_EQ(first->BirthTime(), static_cast<float>(firstBirth));
    EXPECT_EQ(manager.PlayingCoinCollectedFXCount(), 2u);

    // The first goes back on the frame its two seconds are up, not before.
    step(5, kFrame);  // 1.75 s after its start
    // 2 + 5 frames of 0.25 s make 1.75 s.
    EXPECT_TRUE(first->IsAlive());
    step(1, kFrame);  // 2 s
    EXPECT_TRUE(isIdle(*first));
    // Born 0.5 s later, the second is at 1.5 s here and needs the two frames below to reach its
    // own 2 s.
    EXPECT_TRUE(second->IsAlive());
    step(2, kFrame);
    EXPECT_TRUE(isIdle(*second));
    EXPECT_EQ(manager.IdleCoinCollectedFXCount(), 2u);
    EXPECT_EQ(manager.PlayingCoinCollectedFXCount(), 0u);

    // Both are idle now. The first went back earlier, so it must be the one taken, and the second
    // stays at rest.
    manager.PlayCoinCollectedFX({2.f, -3.f, 30.f}, {0.f, 1.f, 0.f});
    EXPECT_EQ(effects(manager).size(), 2u);  // nothing new was made
    EXPECT_TRUE(isPlaying(*first));
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(first->transform().position(), glm::vec3(2.f, -3.f, 30.f));
    EXPECT_EQ(manager.IdleCoinCollectedFXCount(), 1u);
}

TEST_F(FXPoolTest, AnEffectSitsAtThePositionWithItsUpAxisAlongUp) {
    FXPoolManager& manager = makeManager();
    // The parent is moved and turned so that a pose written in local values would miss the
    // expected one.
    manager.transform().setPosition({5.f, 5.f, 5.f});  // world values, whatever the parent's pose
    manager.transform().setEulerAngles({0.f, 90.f, 0.f});
    // The list includes straight down, where the turn from the default up has no single axis, and
    // vectors that are not unit length: (-3, -4, 0) has to give an up axis of (-0.6, -0.8, 0).
    const glm::vec3 ups[] = {{0.f, 1.f, 0.f}, {0.f, -1.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 2.f, -2.f}, {-3.f, -4.f, 0.f}};
    for (const glm::vec3 up : ups) {
        SCOPED_TRACE(testing::Message() << "up " << up.x << " " << up.y << " " << up.z);
        const glm::vec3 at(up.x, 4.f, up.z * 7.f);
        manager.PlayMultiplierFX(at, up);
        // No frame runs between the plays, so nothing is recycled and each call makes a new
        // effect, found last in the list.
        const Transform& t = effects(manager).back()->transform();
        EXPECT_NEAR(glm::length(t.position() - at), 0.f, 1e-4f);
        EXPECT_NEAR(glm::dot(t.up(), glm::normalize(up)), 1.f, 1e-4f);
    }
}

TEST_F(FXPoolTest, EachKindHasItsOwnPoolAndTheDeathEffectWearsTheBallsMaterial) {
    FXPoolManager& manager = makeManager();
    manager.PlayCoinCollectedFX({}, {0.f, 1.f, 0.f});
    // Nine frames are 2.25 s, just past the two-second lifetime.
    step(9, kFrame);  // the coin effect is idle now, but only for coins
    ASSERT_EQ(manager.IdleCoinCollectedFXCount(), 1u);

    const auto skin = Material::make("skin", ShaderKind::Lit, {0.2f, 0.4f, 0.9f, 1.f});
    manager.PlayDeathFX({0.f, -3.5f, 40.f}, {0.f, 1.f, 0.f}, skin);
    manager.PlayMultiplierFX({0.f, 0.f, 50.f}, {0.f, 0.f, -1.f});

    const std::vector<FXPoolable*> made = effects(manager);
    // Three effects mean that neither later call took the idle coin effect.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(manager.IdleCoinCollectedFXCount(), 1u);
    EXPECT_EQ(manager.PlayingDeathFXCount(), 1u);
    EXPECT_EQ(manager.PlayingMultiplierFXCount(), 1u);

    // Effects are listed in the order made: coin, death, multiplier.
    auto* death = dynamic_cast<DeathFXPoolable*>(made[1]);
    ASSERT_NE(death, nullptr);
    ASSERT_NE(death->Renderer(), nullptr);
    // Compares the pointers, so the effect must wear the very material it was given and not a
    // copy.
    EXPECT_EQ(death->Renderer()->sharedMaterial(), skin);
    EXPECT_TRUE(death->Renderer()->isActiveAndEnabled());
    // Only red, green and blue are compared; alpha is left out.
    EXPECT_EQ(glm::vec3(death->Particles()->settings.startColor), glm::vec3(skin->color));

    // A second death in another skin: the recycled effect changes its dress.
    step(8, kFrame);
    ASSERT_EQ(manager.IdleDeathFXCount(), 1u);
    const auto gold = Material::make("gold", ShaderKind::Lit, {1.f, 0.8f, 0.2f, 1.f});
    manager.PlayDeathFX({}, {0.f, 1.f, 0.f}, gold);
    // The count stays at three, so the death pointer taken above still names the effect now
    // playing.
    EXPECT_EQ(effects(manager).size(), 3u);
    EXPECT_EQ(death->Renderer()->sharedMaterial(), gold);
    EXPECT_EQ(glm::vec3(death->Particles()->settings.startColor), glm::vec3(gold->color));
}

TEST_F(FXPoolTest, RecyclingAnEffectOfNoPoolLogsAndDestroysIt) {
    FXPoolManager& manager = makeManager();
    GameObject& stray = GameObject::create("StraySparkle");
    FXPoolable& fx = stray.addComponent<FXPoolable>();
    // The reference turns false once the object is destroyed, so it can be tested safely after the
    // raw references have gone stale.
    ObjectRef<GameObject> strayRef = stray;

    LogCapture log;
    manager.Recycle(fx);
    // Gives the destruction a frame to take effect before the reference is checked.
    step();

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Trying to recycle an unknown FXPoolable 'StraySparkle', destroying it instead");
    EXPECT_FALSE(strayRef);
    // The stray must not have slipped into any of the pools on its way out.
    EXPECT_EQ(manager.IdleCoinCollectedFXCount() + manager.IdleDeathFXCount() + manager.IdleMultiplierFXCount(), 0u);
}

}  // namespace
