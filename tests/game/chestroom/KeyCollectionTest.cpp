// Keys on the track, the stored count, the overlay of keys held and the opening of the chest room.

#include "ChestRoomFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/Settings.h"
#include "game/chestroom/ChestRoomKeysManager.h"
#include "game/chestroom/KeyBuilder.h"
#include "game/chestroom/KeyCanvas.h"
#include "game/chestroom/KeyCollectable.h"
#include "game/world/HapticManager.h"
#include "game/world/LevelManager.h"

namespace {

using Pelkin::Meta::RVModules::ChestRoomKeysManager;
using Pelkin::Meta::RVModules::KeyCanvas;
using Pelkin::Meta::RVModules::KeyCollectable;
namespace KeyBuilder = Pelkin::Meta::RVModules::KeyBuilder;

// Adds a haptic counter, a manager factory and a ball to the chest room fixture. The key count,
// the last level with a key and the current level are stored values that outlive the scene, so
// tests set them explicitly with store() or SetKeysCount() before relying on them.
class KeyTest : public ChestRoomTest {
protected:
    void SetUp() override {
        ChestRoomTest::SetUp();
        vibrations() = 0;
        // The counter is a static that lives across tests, so it is zeroed before the output is
        // replaced. The lambda captures nothing and reaches the counter through the static
        // function.
        HapticManager::SetOutput([](engine::HapticPattern) { ++vibrations(); });
    }
    void TearDown() override {
        // The output is set on the class, not on an object of the scene, so without this the
        // counter would stay installed for later tests.
        HapticManager::SetOutput(nullptr);
        ChestRoomTest::TearDown();
    }

    // AssignDefaults is what gives the manager a panel to open: a manager added without it keeps
    // its keys and refuses to open the room. The defaults are assigned while the construction
    // scope is still open.
    ChestRoomKeysManager& makeManager() {
        engine::ConstructionScope scope;
        ChestRoomKeysManager& m = engine::GameObject::create("Keys").addComponent<ChestRoomKeysManager>();
        KeyBuilder::AssignDefaults(m);
        return m;
    }
    static void store(int keys, int lastLevel, int level) {
        ChestRoomKeysManager::SetKeysCount(keys);
        ChestRoomKeysManager::SetLastCollectedKey(lastLevel);
        engine::Settings::setInt(LevelManager::LevelKey, level);
    }
    // The ball: a moving sphere driven through the key along z.
    engine::GameObject& makeBall(float z) {
        engine::GameObject& ball = engine::GameObject::create("Ball");
        ball.transform().setPosition({0.f, 0.f, z});
        ball.addComponent<engine::SphereCollider>().setMoving(true);
        return ball;
    }
    // Moves the ball in equal parts with one frame after each, so that the overlap with the key
    // can be noticed on the way. From -4 to 4 in six frames the ball stands at -2.67, -1.33, 0,
    // 1.33, 2.67 and 4; a single jump would pass over a key at 0.
    void roll(engine::GameObject& ball, float toZ, int frames = 6) {
        const float from = ball.transform().position().z;
        for (int i = 1; i <= frames; ++i) {
            ball.transform().setPosition({0.f, 0.f, from + (toZ - from) * static_cast<float>(i) / frames});
            step(1, kFrame);
        }
    }

    static int& vibrations() {
        static int count = 0;
        return count;
    }
};

TEST_F(KeyTest, SpawnRuleByLevelKeysLastLevelAndSwitch) {
    struct Case {
        bool enabled;
        int level, keys, lastLevel;
        bool spawns;
    };
    // A key needs the feature on, level 3 or higher, fewer than three keys held and a level above
    // the last one that gave a key. Level 5 after 5 therefore fails while 6 after 5 passes, and a
    // last level of 9 blocks level 5 even with no keys held.
    const Case cases[] = {
        {true, 1, 0, 0, false}, {true, 2, 0, 0, false},  {true, 3, 0, 0, true},   {true, 3, 2, 0, true},
        {true, 4, 3, 0, false}, {true, 4, 7, 0, false},  {true, 5, 1, 5, false},  {true, 6, 1, 5, true},
        {true, 5, 0, 9, false}, {false, 3, 0, 0, false}, {false, 8, 1, 2, false},
    };
    ChestRoomKeysManager& manager = makeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", keys " << c.keys << ", last " << c.lastLevel
                                        << (c.enabled ? "" : ", off"));
        RemoteConfigLoader::ChestRoomConfig.IsEnabled = c.enabled;
        store(c.keys, c.lastLevel, c.level);
        EXPECT_EQ(manager.ShouldSpawnKey(c.level), c.spawns);
        KeyCollectable* key = manager.TryToSpawnKey({0.f, -3.2f, 140.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
        EXPECT_EQ(key != nullptr, c.spawns);
        if (key) {
            EXPECT_EQ(key->transform().position(), glm::vec3(0.f, -3.2f, 140.f));
            EXPECT_EQ(key->transform().parent(), nullptr) << "made at the scene root";
            // Removes the key of this case so that it doesn't stay in the scene for the next one.
            engine::Destroy(key->gameObject());
        }
    }
}

TEST_F(KeyTest, ImpossibleStoredKeysAndLevelAreReadAsTheSmallestWithAWarning) {
    ChestRoomKeysManager& manager = makeManager();
    RemoteConfigLoader::ChestRoomConfig.IsEnabled = true;
    store(-2, 0, 0);
    engine::LogCapture log;
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 0);
    // The second read is deliberate: the first one has already stored 0 in place of -2, so it
    // finds a valid value and the warning count stays at one.
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "\"Pelkin_Total_Collected_Key\""), 1) << "stored back as 0";
    EXPECT_EQ(engine::Settings::getInt(ChestRoomKeysManager::TotalCollectedKey, -1), 0);
    // Outside the game scene the stored level is read directly.
    EXPECT_EQ(ChestRoomAdapter::GetCurrentLevel(), 1);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "\"current_level_index\""), 1);
    // Had the -2 still been in storage, this key would have brought the count to -1 instead of 1.
    manager.ComputeKeyCollected(3);
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 1) << "a key collected counts from zero";
}

TEST_F(KeyTest, TheRoomOpensOnlyWithEnoughKeysAndSpendsThemAll) {
    struct Case {
        int keys;
        bool enabled;
        bool opens;
    };
    // Five keys are all spent, not just three of them. The last case shows that the feature switch
    // holds back the spawning of keys but not the opening of a room already earned.
    for (const Case c : {Case{2, true, false}, Case{3, true, true}, Case{5, true, true}, Case{3, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys" << (c.enabled ? "" : ", feature off"));
        RemoteConfigLoader::ChestRoomConfig.IsEnabled = c.enabled;
        ChestRoomKeysManager& manager = makeManager();
        step(1, kFrame);
        ChestRoomKeysManager::SetKeysCount(c.keys);
        int shownAgain = 0;
        // The callback is kept by the room and runs on closing, so shownAgain is checked after the
        // No Thanks click below.
        EXPECT_EQ(manager.TryOpenChestRoom([&] { ++shownAgain; }), c.opens);
        EXPECT_EQ(ChestRoomKeysManager::KeysCount(), c.opens ? 0 : c.keys);
        ChestRoomAdapter* panel = ChestRoomAdapter::Instance();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject().activeSelf(), c.opens);
        if (c.opens) {
            panel->OnNoThanksClicked();
            EXPECT_EQ(shownAgain, 1) << "the menu is called back when the room closes";
        }
        // Clears the scene before the next case makes its manager, because a second manager beside
        // a living one is removed.
        engine::FrameLoop::shutdown();
    }
}

TEST_F(KeyTest, WithoutAPanelTheKeysStayAndNothingOpens) {
    engine::GameObject& o = engine::GameObject::create("Keys");
    ChestRoomKeysManager& manager = o.addComponent<ChestRoomKeysManager>();
    ChestRoomKeysManager::SetKeysCount(3);
    // A refused opening must leave the count alone, or the player would lose three keys without
    // seeing a room.
    EXPECT_FALSE(manager.TryOpenChestRoom(nullptr));
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 3);
}

TEST_F(KeyTest, TheBallCollectsAKeyOnceAndItRidesBesideTheBall) {
    ChestRoomKeysManager& manager = makeManager();
    int raised = 0;
    manager.onKeyCollected.subscribe([&] { ++raised; });
    // Level 5 is stored before the key is taken, since collecting records the current level as the
    // last one with a key.
    store(0, 0, 5);
    KeyCollectable* key = manager.TryToSpawnKey({0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(key, nullptr);
    step(1, kFrame);
    EXPECT_TRUE(key->particleGlow.get()->activeSelf());
    EXPECT_FALSE(key->particleGetKey.get()->activeSelf());

    engine::GameObject& ball = makeBall(-4.f);
    step(1, kFrame);
    // One pass through the key sets off the whole collection: count, last level, event, vibration
    // and the switch from the glow to the pick-up effect. The shadow and the collider go off, and
    // from then on the key's position is the ball's plus rideOffset.
    roll(ball, 4.f);
    EXPECT_TRUE(key->Collected());
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 1);
    EXPECT_EQ(ChestRoomKeysManager::LastCollectedKey(), 5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(vibrations(), 1);
    EXPECT_FALSE(key->particleGlow.get()->activeSelf());
    EXPECT_TRUE(key->particleGetKey.get()->activeSelf());
    EXPECT_FALSE(key->_shadowProjector.get()->activeSelf());
    EXPECT_FALSE(key->keyCollider.get()->enabled());
    EXPECT_EQ(key->transform().position(), ball.transform().position() + key->rideOffset);

    // Back through it: the collider is off, and the key counted once.
    key->keyCollider.get()->setEnabled(true);
    roll(ball, -4.f);
    roll(ball, 4.f);
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(key->transform().position(), ball.transform().position() + key->rideOffset);

    // The ball turned a quarter round the tube (and the camera with it): the key keeps its place beside it.
    ball.transform().setLocalEulerAngles({0.f, 0.f, 90.f});
    step(1, kFrame);
    // A quarter turn about z takes (x, y) to (-y, x) and leaves z alone. An offset of (1, 0.5, 0),
    // for example, becomes (-0.5, 1, 0).
    const glm::vec3 turned{-key->rideOffset.y, key->rideOffset.x, key->rideOffset.z};
    const glm::vec3 offset = key->transform().position() - ball.transform().position();
    EXPECT_NEAR(offset.x, turned.x, 1e-4f);
    EXPECT_NEAR(offset.y, turned.y, 1e-4f);
    EXPECT_NEAR(offset.z, turned.z, 1e-4f);
}

TEST_F(KeyTest, AKeyTakenInALostLevelStaysAndThatLevelOffersNoOther) {
    ChestRoomKeysManager& manager = makeManager();
    // One key held, the last from level 4, now playing level 5: a key may spawn, and taking it
    // leaves two keys and a last level of 5.
    store(1, 4, 5);
    KeyCollectable* key = manager.TryToSpawnKey({0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(key, nullptr);
    step(1, kFrame);
    roll(makeBall(-4.f), 4.f);
    ASSERT_EQ(ChestRoomKeysManager::KeysCount(), 2);
    engine::FrameLoop::shutdown();  // the level is lost and the scene rebuilt
    ChestRoomKeysManager& again = makeManager();
    EXPECT_EQ(ChestRoomKeysManager::KeysCount(), 2);
    // Two keys are still below the limit of three, so it is the stored last level of 5 that
    // refuses the key here, and level 6 is free again.
    EXPECT_EQ(again.TryToSpawnKey({}, glm::quat(1.f, 0.f, 0.f, 0.f)), nullptr) << "level 5 again";
    EXPECT_TRUE(again.ShouldSpawnKey(6));

    // After the room spent three keys, keys come back from the next higher level.
    ChestRoomKeysManager::SetKeysCount(3);
    // With three keys held the count blocks level 6. Opening the room sets the count to 0 but
    // keeps the last level, so afterwards 5 is still refused and 6 allowed.
    EXPECT_FALSE(again.ShouldSpawnKey(6));
    step(1, kFrame);
    ASSERT_TRUE(again.TryOpenChestRoom(nullptr));
    EXPECT_FALSE(again.ShouldSpawnKey(5));
    EXPECT_TRUE(again.ShouldSpawnKey(6));
}

TEST_F(KeyTest, OneManagerAndOnePanelPerRun) {
    ChestRoomKeysManager& first = makeManager();
    makeManager();
    // The count is taken after a frame, by which time the second manager is gone together with its
    // panel. The first one made is the one that stays.
    step(1, kFrame);
    EXPECT_EQ(ChestRoomKeysManager::Instance(), &first);
    EXPECT_EQ(engine::countAll<ChestRoomKeysManager>(), 1);
    EXPECT_EQ(engine::countAll<ChestRoomAdapter>(), 1);
}

TEST_F(KeyTest, TheOverlayShowsTheKeysHeldAndLeavesThreeSecondsAfterTheFirstKey) {
    ChestRoomKeysManager& manager = makeManager();
    // The template is built with three icon pairs. In each pair either the enabled or the disabled
    // picture shows, depending on whether its index is below the number of keys held.
    KeyCanvas* overlay = engine::Instantiate(KeyBuilder::KeyCanvasTemplate(3));
    ASSERT_NE(overlay, nullptr);
    engine::GameObject& root = *overlay->root.get();
    EXPECT_FALSE(root.activeSelf()) << "hidden until a key is taken";

    ChestRoomKeysManager::SetKeysCount(1);
    manager.ComputeKeyCollected(3);  // two keys held now
    EXPECT_TRUE(root.activeSelf());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(overlay->enableKeys[static_cast<std::size_t>(i)].get()->activeSelf(), i < 2);
        EXPECT_EQ(overlay->disabledKeys[static_cast<std::size_t>(i)].get()->activeSelf(), i >= 2);
    }
    // The first key was taken at 0 s and the second comes at 1 s. At 2.9 s the strip is still at
    // full size, at 3.2 s it is shrinking and at 3.3 s it is gone. Had the second key restarted
    // the timer, the strip would have stayed until 4 s.
    waitSeconds(1.f);
    manager.ComputeKeyCollected(4);
    EXPECT_TRUE(overlay->enableKeys[2].get()->activeSelf());
    waitSeconds(1.9f);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_FLOAT_EQ(root.transform().localScale().x, 1.f);
    // 3 s after the first key, though the second came later, the strip leaves: it shrinks away, then goes.
    waitSeconds(0.3f);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_LT(root.transform().localScale().x, 0.9f);
    waitSeconds(0.1f);
    EXPECT_FALSE(root.activeSelf());

    // This is the fourth key for three icon pairs, so the overlay must not index past its lists.
    manager.ComputeKeyCollected(5);  // more keys than icons: all shown, nothing breaks
    EXPECT_TRUE(root.activeSelf());
    engine::Destroy(overlay->gameObject());
    // The wait outlasts the three-second timer started by the last key, which must not reach the
    // destroyed overlay. The empty subscriber list shows that the overlay took itself off the
    // manager's event.
    waitSeconds(3.5f);
    EXPECT_EQ(manager.onKeyCollected.size(), 0u);
}

}  // namespace
