/*
 * Checks random draws, the frame clock, work posted to the main thread and log capture against
 * known results. The random tests seed the generator themselves, since they run without the engine
 * fixture. The clock and posting tests use that fixture for a fresh frame loop and advance it with
 * step(), which is also what runs posted work.
 */
#include "EngineTest.h"

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <climits>
#include <set>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(RandomForms, StayInTheirRanges) {
    Random::seed(7);
    std::set<int> ints;
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
        const int n = Random::range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        ints.insert(n);
        const float f = Random::range(-2.f, 5.f);
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 5.f);
    }
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));
    // The mean of 20000 uniform draws strays by about 0.002 (0.289 / sqrt(20000)), so 0.01 leaves
    // roughly five deviations of room.
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 100; ++i) {
        const int r = Random::range(5, 2);  // reversed bounds: (2, 5]
        ASSERT_GT(r, 2);
        ASSERT_LE(r, 5);
    }
}

TEST(RandomForms, SeedReplaysTheSequence) {
    Random::seed(99);
    // Braces evaluate their elements left to right, so both vectors draw in the same order.
    std::vector<float> first{Random::value(), Random::range(0.f, 9.f), static_cast<float>(Random::range(0, 1000))};
    Random::seed(99);
    std::vector<float> second{Random::value(), Random::range(0.f, 9.f), static_cast<float>(Random::range(0, 1000))};
    EXPECT_EQ(first, second);
}

// The same seed draws the same integers whatever the standard library (GCC's on the desktop, LLVM's on the phone
// and in the browser), so a seed gives the same level everywhere. These are the draws GCC 12's
// uniform_int_distribution made from seed 7, which recorded desktop sessions depend on.
TEST(RandomForms, ASeedDrawsTheSameIntegersEverywhere) {
    const int bounds[][2] = {{0, 10},  {3, 6},    {0, 1000}, {5, 2}, {-100, 100}, {0, INT_MAX}, {INT_MIN, INT_MAX},
                             {0, 360}, {90, 180}, {6, 10}};
    // One row per round, in the order of the bounds: {5, 2} is fourth and gives 3 both times.
    // Every draw advances one shared sequence, so changing a bound can shift the numbers after it.
    const std::vector<int> expected{0, 3, 779, 3, -13, 2100717672, 959775638,  164, 178, 7,
                                    5, 3, 501, 3, -86, 900594964,  -994546983, 5,   134, 8};
    Random::seed(7);
    std::vector<int> drawn;
    for (int round = 0; round < 2; ++round)
        for (const auto& b : bounds) drawn.push_back(Random::range(b[0], b[1]));
    EXPECT_EQ(drawn, expected);
}

TEST_F(EngineTest, TimeFollowsStepsAndScale) {
    step(3, 0.25f);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_DOUBLE_EQ(Time::time(), 0.75);
    Time::setTimeScale(0.5f);
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    // 0.75 from before plus two frames of 0.25 at half speed; unscaled time counts all five frames
    // in full, 1.25.
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.25);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.25);
    Time::setTimeScale(-3.f);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(EngineTest, PostsFromManyThreadsRunOnceInPerThreadOrder) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    // Sized before the threads start and filled only by posts run inside step(), so it needs no
    // lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kPosts; ++i) MainThread::Post([t, i, &seen] { seen[t].push_back(i); });
        });
    // Drain while the threads are still posting.
    for (int i = 0; i < 50; ++i) step();
    for (auto& thread : threads) thread.join();
    // Runs what was posted after the last drain; one frame is enough, as no thread is left to
    // post.
    step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(EngineTest, WorkPostedWhileDrainingWaitsAFrame) {
    int runs = 0;
    MainThread::Post([&] { MainThread::Post([&] { ++runs; }); });
    step();
    EXPECT_EQ(runs, 0);
    step();
    EXPECT_EQ(runs, 1);
}

TEST(LogCaptureTest, CapturesLinesFromAnyThread) {
    LogCapture log;
    std::thread([] { Log::warning("from {}", "worker"); }).join();
    Log::error("broken {}", 42);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count(LogLevel::Warning, "from worker"), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "broken 42"), 1);
}

}  // namespace
