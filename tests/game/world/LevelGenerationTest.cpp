/*
 * Loads whole levels and checks what was placed in them: obstacle spacing, angles, colours and
 * runs, coin rows, bonus levels, the finish and the key. Each test first sets its inputs, which
 * are the stored level number, the remote configuration, the random seed or a scene builder
 * registered again under the game scene's name. LoadGame then generates the level from them, so a
 * change made after it would not show. Results are read back through Level(), mostly as z
 * positions and angles about the tube's axis.
 */
#include "game/world/WorldFixture.h"

#include "engine/core/Log.h"
#include "game/chestroom/KeyCollectable.h"

#include <climits>
#include <cmath>
#include <set>

namespace {

using engine::Settings;

class LevelGeneration : public WorldTest {
protected:
    static float Z(const engine::Component& c) { return c.transform().position().z; }
    static float CoinAngle(const Coin& coin) { return coin.Container->transform().eulerAngles().z; }
    // Brings an angle into 0 up to 360. std::fmod keeps the sign of its input, so 360 is added
    // before a second fmod: -10 becomes 350, and 370 becomes 10.
    static float Wrap(float degrees) { return std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f); }
};

TEST_F(LevelGeneration, TheStoredLevelNumberDefaultsToOneAndOnlyChangesAreStored) {
    LoadGame();
    EXPECT_EQ(Level().CurrentLevelNumber(), 1);
    Level().SetCurrentLevelNumber(1);
    // Setting the number it already has must not create the key; only the step to level 2 writes
    // it.
    EXPECT_FALSE(Settings::hasKey("current_level_index"));
    Level().UpdateLevelIndexToNext();
    EXPECT_EQ(Settings::getInt("current_level_index"), 2);
}

TEST_F(LevelGeneration, AStoredLevelBelowOneStartsAtOneWithAWarning) {
    for (const int stored : {0, -3, INT_MIN}) {
        SCOPED_TRACE(stored);
        Settings::setInt("current_level_index", stored);
        // A new capture for each pass, so the expected single warning belongs to this load and not
        // to the ones before.
        engine::LogCapture log;
        LoadGame();
        EXPECT_EQ(Level().CurrentLevelNumber(), 1);
        EXPECT_EQ(log.count(engine::LogLevel::Warning, "\"current_level_index\""), 1);
        Level().UpdateLevelIndexToNext();
        EXPECT_EQ(Settings::getInt("current_level_index"), 2);
    }
}

TEST_F(LevelGeneration, BonusLevelsComeEveryFifthLevelFromOne) {
    struct Case {
        int level;
        int every;
        bool enabled;
        bool bonus;
    };
    // Divisibility alone isn't enough: 0 and -5 divide by 5 but are no bonus levels. An interval
    // of 0 must give no bonus level rather than a division by zero, and an interval of 1 makes
    // level 3 one.
    for (const Case c :
         {Case{5, 5, true, true}, Case{10, 5, true, true}, Case{4, 5, true, false}, Case{0, 5, true, false},
          Case{-5, 5, true, false}, Case{5, 0, true, false}, Case{5, 5, false, false}, Case{3, 1, true, true}}) {
        Settings::setInt("current_level_index", c.level);
        RemoteConfigLoader::BonusLevelConfig.BonusEveryXLevel = c.every;
        RemoteConfigLoader::BonusLevelConfig.IsEnabled = c.enabled;
        LoadGame();
        EXPECT_EQ(Level().IsBonusLevel(), c.bonus) << c.level << " every " << c.every;
    }
}

TEST_F(LevelGeneration, ObstaclesStandOneDistanceApartAndTheGatesOneDistanceAfterTheLast) {
    // Equal bounds fix the count at that number, even though the maximum is otherwise excluded
    // from the draw.
    RemoteConfigLoader::LevelConfig.NumberObstacleMin = 27;
    RemoteConfigLoader::LevelConfig.NumberObstacleMax = 27;
    LoadGame();
    ASSERT_EQ(Level().TotalObstacleCount(), 27);
    ASSERT_EQ(Level().PlacedObstacles().size(), 27u);
    // The positions are compared exactly. The last obstacle, k = 26, stands at 50 + 35 × 26 = 960,
    // which puts the gates at 960 + 35 = 995.
    for (int k = 0; k < 27; ++k) EXPECT_EQ(Z(*Level().PlacedObstacles()[k]), 50.f + 35.f * k);
    ASSERT_NE(Level().PlacedFinish(), nullptr);
    EXPECT_EQ(Z(*Level().PlacedFinish()), 995.f);
    EXPECT_EQ(Level().PlacedFinish()->gameObject().name(), "FinishMultiplier");
    EXPECT_EQ(Game().TotalObstacle(), 27);
}

TEST_F(LevelGeneration, TheObstacleCountIsDrawnWithTheMaximumExcluded) {
    std::set<int> counts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // The seed must be set before LoadGame, because the count is drawn while the level is
        // generated. Comparing whole sets fails both on a count outside 27 to 31 and on one that
        // never turns up.
        engine::Random::seed(seed);
        LoadGame();
        counts.insert(Level().TotalObstacleCount());
    }
    EXPECT_EQ(counts, (std::set<int>{27, 28, 29, 30, 31}));
}

TEST_F(LevelGeneration, TheAngleCrossesZeroAndStopsAtNinetyDegrees) {
    struct Case {
        float angle;
        int d;
        float next;
    };
    // A positive angle turns down by d and any other turns up, then the result is held within ±90.
    // So 30 by 150 gives -120, held at -90; -90 by 100 gives 10; and 0 by 179 goes up and is held
    // at 90.
    for (const Case c : {Case{30.f, 150, -90.f}, Case{-90.f, 100, 10.f}, Case{45.f, 90, -45.f}, Case{0.f, 179, 90.f},
                         Case{90.f, 90, 0.f}, Case{-10.f, 179, 90.f}})
        EXPECT_EQ(LevelManager::NextAngle(c.angle, c.d), c.next) << c.angle << " by " << c.d;
}

TEST_F(LevelGeneration, ColoursComeInBlocks) {
    struct Case {
        int block;
    };
    for (const Case c : {Case{5}, Case{3}}) {
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            engine::Random::seed(seed);
            // The builder runs inside LoadGame, so the block size has to be set there: after
            // BuildScene has made the LevelManager and before the level is generated.
            engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [block = c.block](engine::Scene&) {
                BuildScene();
                engine::findFirstActive<LevelManager>()->ColorNumberObstacleBeforeChange = block;
            });
            LoadGame();
            const auto& placed = Level().PlacedObstacles();
            // The first block is one obstacle short: the count starts before the first obstacle.
            for (std::size_t k = 1; k < placed.size(); ++k) {
                // With blocks of 5, new ones start at obstacles 4, 9, 14 and so on, which leaves
                // obstacles 0 to 3 for the first. Nothing is asserted across a boundary, so two
                // neighbouring blocks may share a colour.
                const bool newBlock = (k + 1) % static_cast<std::size_t>(c.block) == 0;
                if (!newBlock) {
                    EXPECT_EQ(placed[k]->Color(), placed[k - 1]->Color()) << "obstacle " << k;
                }
            }
        }
    }
}

TEST_F(LevelGeneration, RunsLastBetweenTheRowsBoundsWithOneShapeRowAndAppearance) {
    // With one row of exactly 3, runs start at every third obstacle: inside a run the shape and the
    // appearance stay and the angle swings across 0 by 90 to 179 degrees (or stops at 90).
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) {
        BuildScene();
        LevelManager& level = *engine::findFirstActive<LevelManager>();
        level._gameplayList.resize(1);
        level._gameplayList[0].NumberRepetitionMin = 3;
        level._gameplayList[0].NumberRepetitionMax = 3;
        level._gameplayList[0].GenerationWeight = 1;
    });
    RemoteConfigLoader::LevelConfig.NumberObstacleMin = 30;
    RemoteConfigLoader::LevelConfig.NumberObstacleMax = 30;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        engine::Random::seed(seed);
        LoadGame();
        const auto& placed = Level().PlacedObstacles();
        ASSERT_EQ(placed.size(), 30u);
        for (std::size_t k = 0; k < placed.size(); ++k) {
            // Obstacles 0, 3, 6 and so on open a new run, whose shape, appearance and angle need
            // not follow from the one before.
            if (k % 3 == 0) continue;
            EXPECT_EQ(placed[k]->Type(), placed[k - 1]->Type()) << k;
            EXPECT_EQ(placed[k]->AppearanceType(), placed[k - 1]->AppearanceType()) << k;
            const float before = placed[k - 1]->AngleBase();
            const float now = placed[k]->AngleBase();
            // Zero counts with the negative side here: from 0 the next angle must be 0 or more.
            if (before > 0.f)
                EXPECT_LE(now, 0.f) << k;
            else
                EXPECT_GE(now, 0.f) << k;
            const float step = std::fabs(now - before);
            // At ±90 the turn may have been cut short, so the step no longer shows the amount
            // drawn: 30 turned by 150 stops at -90, a step of only 120.
            if (std::fabs(now) < 90.f) {
                EXPECT_TRUE(step >= 90.f && step < 180.f) << k << ": " << before << " to " << now;
            }
        }
    }
}

TEST_F(LevelGeneration, CoinsComeBeforeObstaclesWithTheConfiguredProbability) {
    RemoteConfigLoader::GameplayConfig.CoinProbabilityBeforeObstacle = 1.f;
    LoadGame();
    // Coins of one row share a z, so the set keeps one entry per row. Equality then means that
    // each obstacle has a row 10 units before it and that no row stands elsewhere.
    std::set<float> rows;
    for (const auto& coin : Level().PlacedCoins()) rows.insert(Z(*coin));
    std::set<float> expected;
    for (const auto& obstacle : Level().PlacedObstacles()) expected.insert(Z(*obstacle) - 10.f);
    EXPECT_EQ(rows, expected);

    RemoteConfigLoader::GameplayConfig.CoinProbabilityBeforeObstacle = 0.f;
    LoadGame();
    EXPECT_TRUE(Level().PlacedCoins().empty());
}

TEST_F(LevelGeneration, ABonusLevelIsASpiralOfCoinRowsEndingInASimpleFinish) {
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) {
        BuildScene();
        // Every group starts at 0, so each row's first coin shows the row's offset.
        LevelManager& level = *engine::findFirstActive<LevelManager>();
        level._bonusLevelCoinGroupList[2].coinsAngles = {0, -10, 10};
    });
    Settings::setInt("current_level_index", 5);
    LoadGame();
    EXPECT_EQ(Level().TotalObstacleCount(), 0);
    EXPECT_TRUE(Level().PlacedObstacles().empty());
    ASSERT_NE(Level().PlacedFinish(), nullptr);
    // The 65th and last row lies at 50 + 10 × 64 = 690, and the finish stands 45 units beyond it.
    EXPECT_EQ(Z(*Level().PlacedFinish()), 735.f);
    EXPECT_EQ(Level().PlacedFinish()->gameObject().name(), "FinishSimple");

    std::vector<float> firstAngles;
    float rowZ = -1.f;
    // This relies on the coins being listed row by row: a change of z marks the first coin of the
    // next row. The starting value of -1 matches no row, so the very first coin counts too.
    for (const auto& coin : Level().PlacedCoins())
        if (Z(*coin) != rowZ) {
            rowZ = Z(*coin);
            firstAngles.push_back(CoinAngle(*coin));
            EXPECT_EQ(rowZ, 50.f + 10.f * static_cast<float>(firstAngles.size() - 1));
        }
    ASSERT_EQ(firstAngles.size(), 65u);
    EXPECT_NEAR(firstAngles[0], 10.f, 1e-3f);
    // Each row turns 10 degrees further, plus a quarter-turn jump of 0 to 3 quarters when the group changes
    // (every 6 to 9 rows).
    int jumps = 0;
    for (std::size_t k = 1; k < firstAngles.size(); ++k) {
        // Takes out the regular 10 degree turn, which leaves 0, 90, 180 or 270 degrees give or
        // take rounding. A value just below 0 wraps to nearly 360.
        const float extra = Wrap(firstAngles[k] - firstAngles[k - 1] - 10.f);
        // The half degree is added before fmod and taken off after it, so a value just short of a
        // quarter stays near 0: 89.99 gives 90.49, then 0.49, then -0.01. Without it the result
        // would be 89.99 and the check would fail.
        const float offQuarter = std::fmod(extra + 0.5f, 90.f) - 0.5f;
        EXPECT_NEAR(offQuarter, 0.f, 0.01f) << "row " << k;
        // Values near 0 or 360 are no jump. A group change that draws zero quarters looks the same
        // and isn't counted.
        jumps += extra > 1.f && extra < 359.f;
    }
    EXPECT_GE(jumps, 1);
    // The 65 rows have 64 steps between them, and the integer division gives 12. Groups of at
    // least 6 rows change at most 10 times, so the limit leaves some room.
    EXPECT_LE(jumps, 64 / 5);
}

TEST_F(LevelGeneration, DestroyObstacleBetweenRemovesBothEnds) {
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) {
        BuildScene();
        // Starting at 30 puts obstacles exactly on 100 and 170, the two ends passed below, so the
        // test can tell whether the ends are included.
        engine::findFirstActive<LevelManager>()->FirstObstacleDistance = 30;
    });
    LoadGame();
    const std::size_t before = Level().PlacedObstacles().size();
    const std::size_t coins = Level().PlacedCoins().size();
    // Obstacles at 30, 65, 100, 135, 170, 205...
    EXPECT_EQ(Level().DestroyObstacleBetween(100.f, 170.f), 3);
    EXPECT_EQ(Level().PlacedObstacles().size(), before - 3);
    EXPECT_EQ(Z(*Level().PlacedObstacles()[1]), 65.f);
    // The obstacles at 100, 135 and 170 are gone and the list has closed up, so the one at 205
    // moves from index 5 to index 2.
    EXPECT_EQ(Z(*Level().PlacedObstacles()[2]), 205.f);
    EXPECT_EQ(Level().DestroyObstacleBetween(100.f, 170.f), 0);
    // The list shrinks at once, but the objects in the scene are counted only after a frame, when
    // their destruction has gone through.
    step(1);
    EXPECT_EQ(Level().PlacedCoins().size(), coins);
    EXPECT_EQ(engine::countAll<Obstacle>(), static_cast<int>(before - 3));
}

TEST_F(LevelGeneration, AnEmptyAuthoredListIsReportedAndNothingIsPlaced) {
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) {
        BuildScene();
        engine::findFirstActive<LevelManager>()->_gameplayList.clear();
    });
    // Must exist before LoadGame, since the error is logged while the level is being generated.
    engine::LogCapture log;
    LoadGame();
    EXPECT_EQ(log.count(engine::LogLevel::Error, "_gameplayList is empty"), 1);
    EXPECT_EQ(Level().TotalObstacleCount(), 0);
}

}  // namespace

namespace {

// The level's key hangs under the level, halfway before one of the placed obstacles, below the axis.
TEST_F(LevelGeneration, AClassicLevelFromTheThirdOnCarriesOneKeyBeforeAnObstacle) {
    using Pelkin::Meta::RVModules::KeyCollectable;
    struct Case {
        int level;
        bool chestRoom;
        int keys;
    };
    // One condition fails in each case without a key: level 2 is too early, level 4 has the chest
    // room switched off, and level 5 is a bonus level under the default interval.
    for (const Case c : {Case{3, true, 1}, Case{2, true, 0}, Case{4, false, 0}, Case{5, true, 0}}) {
        Settings::setInt("current_level_index", c.level);
        RemoteConfigLoader::ChestRoomConfig.IsEnabled = c.chestRoom;
        LoadGame();
        std::vector<KeyCollectable*> keys;
        Level().gameObject().getComponentsInChildren<KeyCollectable>(keys, true);
        ASSERT_EQ(static_cast<int>(keys.size()), c.keys) << "level " << c.level;
        if (keys.empty()) continue;
        const glm::vec3 p = keys[0]->transform().position();
        EXPECT_EQ(p.x, 0.f);
        EXPECT_EQ(p.y, -3.f);
        bool beforeAnObstacle = false;
        // The key may precede any obstacle, so all of them are searched. Half the spacing of 35 is
        // 17.5: for the obstacle at 85, the key would be at 67.5.
        for (const auto& o : Level().PlacedObstacles())
            if (o && std::abs(Z(*o) - 17.5f - p.z) < 1e-3f) beforeAnObstacle = true;
        EXPECT_TRUE(beforeAnObstacle) << "key at z " << p.z;
    }
}

}  // namespace
