/*
 * Covers how objects live, are found and are built: weak references, scene loads, queries and
 * templates. A shared theme is timing, since destruction and scene loads are only requested by the
 * call and carried out by a later step(), so several tests check the state both before and after
 * it. Templates are the opposite case, complete when Instantiate returns.
 */
#include "EngineTest.h"
#include "engine/core/Journal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Queries.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

struct Marker : Component {
    int value = 0;
};

TEST_F(EngineTest, WeakReferencesReadNullOnlyAfterTheEndOfTheFrame) {
    GameObject& parent = GameObject::create("parent");
    Marker& child = GameObject::create("child", &parent.transform()).addComponent<Marker>();
    ObjectRef<GameObject> parentRef = parent;
    ObjectRef<Marker> childRef = child;
    // Destroying the parent takes the child with it, so both references must turn null, but only
    // once the frame has ended.
    Destroy(parent);
    EXPECT_TRUE(parentRef);
    step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // A new object in the freed slot must not revive the old reference.
    GameObject::create("reuse").addComponent<Marker>();
    EXPECT_EQ(childRef.get(), nullptr);
}

TEST_F(JournalTest, SceneLoadReplacesEverythingButPersistentObjects) {
    int built = 0;
    SceneManager::registerScene("Level", [&](Scene&) {
        ++built;
        GameObject::create("new").addComponent<Recorder>(j);
    });
    // Loads at once, unlike LoadScene further down, which waits for the next frame.
    SceneManager::loadSceneNow("Level");
    GameObject& keeper = GameObject::create("keeper");
    keeper.addComponent<Marker>();
    // Moves the object to the persistent scene, which the reload does not clear.
    DontDestroyOnLoad(keeper);
    ObjectRef<GameObject> oldRef = findFirstActive<Recorder>()->gameObject();
    step();
    // The step before this let the first "new" object start; clearing now leaves only the reload
    // in the journal.
    j.lines.clear();

    SceneManager::LoadScene("Level");
    EXPECT_TRUE(oldRef);  // nothing happens before the next frame
    step();
    // Built once by loadSceneNow and once by LoadScene.
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(countAll<Marker>(), 1);
    EXPECT_EQ(&keeper.scene(), &SceneManager::persistentScene());
    EXPECT_EQ(SceneManager::activeScene().name(), "Level");
    // The load opens the frame, so the new scene has started, updated and (late) been laid out by the time
    // the frame is drawn, which comes last.
    EXPECT_EQ(j.text(), "new.OnDisable new.OnDestroy new.Awake new.OnEnable new.Start new.Update new.LateUpdate");
}

TEST_F(EngineTest, UnknownSceneNameIsAnErrorAndChangesNothing) {
    LogCapture log;
    GameObject::create("stays").addComponent<Marker>();
    SceneManager::LoadScene("Nowhere");
    step();
    EXPECT_EQ(log.count(LogLevel::Error, "Nowhere"), 1);
    EXPECT_NE(findFirstActive<Marker>(), nullptr);
    // The failed load leaves the current scene active along with its objects.
    EXPECT_NE(SceneManager::activeScene().name(), "Nowhere");
}

TEST_F(EngineTest, QueriesFindActiveAndCountAll) {
    GameObject& off = GameObject::create("off");
    off.setActive(false);
    off.addComponent<Marker>().value = 1;
    GameObject::create("on").addComponent<Marker>().value = 2;
    GameObject::create("later").addComponent<Marker>().value = 3;
    GameObject& queued = GameObject::create("queued");
    queued.addComponent<Marker>().value = 4;
    Destroy(queued);
    // The inactive object was created first but is passed over, so the result is 2.
    EXPECT_EQ(findFirstActive<Marker>()->value, 2);
    // Inactive objects count, but one queued for destruction is left out even before the frame
    // ends: off, on and later make 3.
    EXPECT_EQ(countAll<Marker>(), 3);
}

}  // namespace

namespace {

struct Spinner : Component {
    // Starts at -1 so that an Awake that never ran differs from one that saw no children.
    int awakeSawChildren = -1;
    void Awake() override { awakeSawChildren = transform().childCount(); }
};

TEST_F(EngineTest, InstantiateBuildsTheWholeHierarchyBeforeWaking) {
    Template<Spinner> spinnerTemplate{"Spinner", [](Transform* parent) -> Spinner& {
                                          GameObject& root = GameObject::create("Spinner", parent);
                                          // The component is added before the blades, so waking it
                                          // here would record 0 children; the expected 2 shows
                                          // that Instantiate holds Awake back until the builder
                                          // returns.
                                          Spinner& spinner = root.addComponent<Spinner>();
                                          GameObject::create("Blade", &root.transform());
                                          GameObject::create("Blade", &root.transform());
                                          return spinner;
                                      }};
    GameObject& holder = GameObject::create("holder");
    Spinner* spinner = Instantiate(spinnerTemplate, &holder.transform());
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->awakeSawChildren, 2);
    EXPECT_EQ(spinner->transform().parent(), &holder.transform());

    LogCapture log;
    // A template without a builder gives null and one error naming it, rather than a call to an
    // empty function.
    EXPECT_EQ(Instantiate(Template<Spinner>{"Empty", {}}), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "Empty"), 1);
}

}  // namespace
