/*
 * Tests helpers shared by the game code: the cached per-scene manager lookup, weighted and enum
 * random picks, and the rotating component. The scene tests build objects and advance them with
 * step(), which is when deferred work such as Start, destruction and scene loads shows its effect.
 * The random tests fix a seed and compare frequencies within a tolerance, while the index walk is
 * checked exactly with a given r.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/flow/FUtils.h"
#include "game/flow/Rotator.h"
#include "game/flow/SingletonMB.h"

#include <algorithm>
#include <array>
#include <climits>
#include <thread>
#include <map>
#include <vector>

using namespace engine;

namespace {

// --- SingletonMB ---------------------------------------------------------

class GameManager : public Pelkin::Pattern::SingletonMB<GameManager> {
public:
    // Tells apart managers built by successive loads of the same scene.
    int id = 0;
};

TEST_F(EngineTest, InstanceFindsTheSceneManagerAndCachesIt) {
    // A lookup that finds nothing must not be remembered, or the manager added next would stay
    // hidden.
    EXPECT_EQ(GameManager::Instance(), nullptr);
    GameManager& gm = GameObject::create("gm").addComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), &gm);
    GameManager::SetActive(false);
    EXPECT_FALSE(gm.gameObject().activeSelf());
    EXPECT_EQ(GameManager::Instance(), &gm);  // cached, so still found while inactive
    GameManager::SetActive(true);
    EXPECT_TRUE(gm.gameObject().activeSelf());
}

TEST_F(EngineTest, TwoManagersGiveTheFirstAndAWarningEachRefill) {
    LogCapture log;
    GameManager& first = GameObject::create("first").addComponent<GameManager>();
    GameObject::create("second").addComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_EQ(log.count(LogLevel::Warning, "There is more than one manager of this type in this scene : GameManager"),
              1);
    // The cached manager goes away, so the next lookup has to search again and finds the second
    // one.
    Destroy(first.gameObject());
    step();
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);  // one left: no warning on this refill
}

TEST_F(EngineTest, AfterAReloadInstanceIsTheNewScenesManager) {
    int nextId = 0;
    // The callback holds nextId by reference, so the scene may only be loaded while this test
    // runs. Each load numbers its manager one higher.
    SceneManager::registerScene("Game", [&](Scene&) { GameObject::create("gm").addComponent<GameManager>().id = ++nextId; });
    SceneManager::loadSceneNow("Game");
    // This lookup also fills the cache, so the reload below has an old manager to replace.
    EXPECT_EQ(GameManager::Instance()->id, 1);
    SceneManager::LoadScene("Game");
    step();
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->id, 2);
}

TEST(SingletonThreads, ConcurrentLookupsAgree) {
    // Lookups are guarded; callers are on the main thread in the game, but the
    // lock must hold when they are not.
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, and the slots are read after every join, so the array
    // itself needs no lock. The index is captured by value because the loop goes on changing it.
    std::array<GameManager*, 4> seen{};
    for (int i = 0; i < 4; ++i) threads.emplace_back([i, &seen] { seen[i] = GameManager::Instance(); });
    for (auto& t : threads) t.join();
    for (GameManager* g : seen) EXPECT_EQ(g, seen[0]);
}

// --- FUtils ---------------------------------------------------------------

struct Weighted : FUtils::IWeightedList {
    int weight;
    explicit Weighted(int w) : weight(w) {}
    int GetWeight() const override { return weight; }
};

std::vector<Weighted> list(std::initializer_list<int> weights) {
    std::vector<Weighted> out;
    for (int w : weights) out.emplace_back(w);
    return out;
}

// With weights {1, 3} the running sums are 1 and 4: r = 0 is below 1 and gives index 0, while r =
// 1 is not, so 1 to 3 give index 1. Zero weights are stepped over, and if all are zero the first
// element is taken.
TEST(WeightedChoice, WalkPicksTheFirstElementWhoseRunningSumExceedsR) {
    struct Case {
        std::vector<int> weights;
        int r;
        std::size_t index;
    };
    const Case cases[] = {
        {{0, 0, 5}, 0, 2}, {{0, 0, 5}, 4, 2}, {{0, 0, 0}, 0, 0}, {{1, 3}, 0, 0},
        {{1, 3}, 1, 1},    {{1, 3}, 2, 1},    {{1, 3}, 3, 1},    {{7}, 6, 0},
    };
    for (const Case& c : cases) {
        std::vector<Weighted> l;
        for (int w : c.weights) l.emplace_back(w);
        EXPECT_EQ(FUtils::WeightedIndex(l, c.r), c.index) << "r = " << c.r;
    }
}

TEST(WeightedChoice, DrawsFollowTheWeights) {
    Random::seed(3);
    // The lists are kept in variables because the picks are references into them, compared by
    // address.
    auto only = list({0, 0, 5});
    auto none = list({0, 0, 0});
    auto skewed = list({1, 3});
    int second = 0;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(&FUtils::GetRandomWeightedElement(only), &only[2]);
        EXPECT_EQ(&FUtils::GetRandomWeightedElement(none), &none[0]);
        if (&FUtils::GetRandomWeightedElement(skewed) == &skewed[1]) ++second;
    }
    // The second weight is 3 of 4, hence 0.75. The tolerance is over four standard deviations for
    // 4000 draws (about 0.007 each).
    EXPECT_NEAR(second / 4000.0, 0.75, 0.03);
}

TEST(WeightedChoice, HugeWeightsSaturateInsteadOfOverflowing) {
    auto big = list({INT_MAX, INT_MAX, 1});
    EXPECT_EQ(FUtils::TotalWeight(big), INT_MAX);
    // The first weight alone exceeds INT_MAX - 1, so the walk stops there before its sum could
    // overflow.
    EXPECT_EQ(FUtils::WeightedIndex(big, INT_MAX - 1), 0u);
}

enum class ObstacleAppearanceType { TOGETHER = 0, CLOCKWISE = 1, COUNTER_CLOCKWISE = 2 };

}  // namespace

// A specialization cannot be declared inside an unrelated namespace, so the unnamed one is closed
// before it and reopened after.
template <>
struct EnumValues<ObstacleAppearanceType> {
    static constexpr std::array values{ObstacleAppearanceType::TOGETHER, ObstacleAppearanceType::CLOCKWISE,
                                       ObstacleAppearanceType::COUNTER_CLOCKWISE};
};

namespace {

TEST(RandomEnum, EachValueComesUpAboutAThird) {
    Random::seed(11);
    std::map<ObstacleAppearanceType, int> counts;
    constexpr int kDraws = 9000;
    for (int i = 0; i < kDraws; ++i) ++counts[FUtils::GetRandomEnumValue<ObstacleAppearanceType>()];
    // The map holds only values that were drawn, so three entries mean none was left out.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [value, count] : counts) EXPECT_NEAR(count / double(kDraws), 1.0 / 3, 0.02);
}

// --- Rotator --------------------------------------------------------------

TEST_F(EngineTest, RotatorStartsAtARandomYawAndSpinsWhileOn) {
    Rotator& fixed = GameObject::create("fixed").addComponent<Rotator>();
    fixed.transform().setLocalEulerAngles({10, 20, 30});
    fixed.Rotation = {0, 90, 0};
    std::vector<Rotator*> random;
    for (int i = 0; i < 20; ++i) {
        random.push_back(&GameObject::create("random").addComponent<Rotator>());
        // Set before the first step, because Start reads it there.
        random.back()->StartWithRandomRotationOnY = true;
    }
    step(1, 0.5f);
    EXPECT_LT(glm::length(fixed.transform().localEulerAngles()), 1e-3f);  // Start reset it to (0, 0, 0)
    float lowest = 360.f;
    float highest = 0.f;
    for (Rotator* r : random) {
        const glm::vec3 e = r->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 0.f, 1e-3f);
        EXPECT_NEAR(e.z, 0.f, 1e-3f);
        lowest = std::min(lowest, e.y);
        highest = std::max(highest, e.y);
    }
    EXPECT_GT(highest - lowest, 90.f);  // twenty draws spread over the circle

    fixed.Rotate = true;
    step(1, 0.5f);
    // 90 degrees a second for half a second is 45. The next step, with Rotate off, must leave the
    // angle there and not reset it.
    EXPECT_NEAR(fixed.transform().localEulerAngles().y, 45.f, 1e-3f);
    fixed.Rotate = false;
    step(1, 0.5f);
    EXPECT_NEAR(fixed.transform().localEulerAngles().y, 45.f, 1e-3f);
}

}  // namespace
