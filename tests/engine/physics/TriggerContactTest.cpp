// Trigger contacts as the frame loop delivers them: swept paths, one enter per
// contact, path order, enabled state and destruction from a handler.

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/ArcCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Recorder : Component {
    Journal* journal = nullptr;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject().name() + "<" + other.gameObject().name());
    }
};

// Destroys an object when its own object is entered.
struct DestroyOnEnter : Component {
    GameObject* victim = nullptr;
    void OnTriggerEnter(Collider&) override { Destroy(*victim); }
};

class TriggerContactTest : public EngineTest {
protected:
    Journal journal;

    SphereCollider& makeBall(float radius = 0.5f, glm::vec3 at = {}) {
        GameObject& object = GameObject::create("ball");
        object.transform().setPosition(at);
        object.addComponent<Recorder>().journal = &journal;
        SphereCollider& ball = object.addComponent<SphereCollider>();
        ball.setRadius(radius);
        ball.setMoving(true);
        return ball;
    }

    BoxCollider& makeWall(const std::string& name, float z, float thickness = 0.5f, Transform* parent = nullptr) {
        GameObject& object = GameObject::create(name, parent);
        object.transform().setPosition({0, 0, z});
        object.addComponent<Recorder>().journal = &journal;
        BoxCollider& wall = object.addComponent<BoxCollider>();
        wall.setSize({10, 10, thickness});
        return wall;
    }

    static void moveTo(Collider& c, glm::vec3 p) { c.transform().setPosition(p); }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(TriggerContactTest, FastBallNeverPassesThroughAThinWall) {
    // 45 units per second at 20 frames per second: 2.25 units per frame
    // against walls 0.5 thick, from many starting phases, with a ball too small
    // to be caught by testing frame ends alone.
    for (float radius : {0.5f, 0.05f}) {
        int phasesWithoutAnyOverlappingFrameEnd = 0;
        for (int phase = 0; phase < 25; ++phase) {
            journal.clear();
            SphereCollider& ball = makeBall(radius, {0, 0, -phase * 0.09f});
            makeWall("box", 10.f);
            GameObject& ringObject = GameObject::create("ring");
            ringObject.addComponent<Recorder>().journal = &journal;
            ringObject.transform().setPosition({0, 0, 20.f});
            ArcCollider& ring = ringObject.addComponent<ArcCollider>();
            ring.setRadii(0.f, 5.f);
            ring.setThickness(0.5f);
            ring.setAngles(0.f, 360.f);
            bool anyEndOverlaps = false;
            for (int frame = 0; frame < 20; ++frame) {
                moveTo(ball, ball.transform().position() + glm::vec3(0, 0, 2.25f));
                step(1, 0.05f);
                anyEndOverlaps = anyEndOverlaps || TriggerSystem::touchingCount() > 0;
            }
            EXPECT_EQ(count("ball<box"), 1) << "radius " << radius << " phase " << phase;
            EXPECT_EQ(count("box<ball"), 1) << "radius " << radius << " phase " << phase;
            EXPECT_EQ(count("ball<ring"), 1) << "radius " << radius << " phase " << phase;
            if (!anyEndOverlaps) ++phasesWithoutAnyOverlappingFrameEnd;
            FrameLoop::shutdown();
        }
        if (radius < 0.1f) {
            EXPECT_GT(phasesWithoutAnyOverlappingFrameEnd, 10);
        }
    }
}

TEST_F(TriggerContactTest, OneEnterPerContactAndAgainAfterItEnded) {
    SphereCollider& ball = makeBall(0.5f, {0, 0, 0});
    makeWall("wall", 5.f, 3.f);
    // Slowly through the thick wall: one contact over many frames.
    for (int i = 0; i < 100; ++i) {
        moveTo(ball, {0, 0, i * 0.1f});
        step();
    }
    EXPECT_EQ(journal, (Journal{"wall<ball", "ball<wall"}));
    // Back into it: a new contact.
    moveTo(ball, {0, 0, 5.f});
    step();
    EXPECT_EQ(count("ball<wall"), 2);
    // Resting inside it: nothing more.
    step(10);
    EXPECT_EQ(count("ball<wall"), 2);
    EXPECT_EQ(TriggerSystem::touchingCount(), 1);
}

TEST_F(TriggerContactTest, EntersOfOneStepComeInPathOrder) {
    // Created out of order so that registration order cannot pass for path order.
    makeWall("C", 6.f, 0.2f);
    makeWall("A", 2.f, 0.2f);
    makeWall("B", 4.f, 0.2f);
    SphereCollider& ball = makeBall(0.25f, {0, 0, 0});
    step();
    moveTo(ball, {0, 0, 8});
    step();
    EXPECT_EQ(journal, (Journal{"A<ball", "ball<A", "B<ball", "ball<B", "C<ball", "ball<C"}));
    journal.clear();
    moveTo(ball, {0, 0, 0});
    step();
    EXPECT_EQ(journal, (Journal{"C<ball", "ball<C", "B<ball", "ball<B", "A<ball", "ball<A"}));
}

TEST_F(TriggerContactTest, OnlyActiveAndEnabledCollidersTouch) {
    struct Case {
        const char* what;
        void (*switchOff)(BoxCollider&, GameObject& parent);
        void (*switchOn)(BoxCollider&, GameObject& parent);
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider& c, GameObject&) { c.setEnabled(false); },
         [](BoxCollider& c, GameObject&) { c.setEnabled(true); }},
        {"object inactive", [](BoxCollider& c, GameObject&) { c.gameObject().setActive(false); },
         [](BoxCollider& c, GameObject&) { c.gameObject().setActive(true); }},
        {"parent inactive", [](BoxCollider&, GameObject& p) { p.setActive(false); },
         [](BoxCollider&, GameObject& p) { p.setActive(true); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        GameObject& parent = GameObject::create("parent");
        BoxCollider& wall = makeWall("wall", 5.f, 1.f, &parent.transform());
        SphereCollider& ball = makeBall(0.5f, {0, 0, 0});
        c.switchOff(wall, parent);
        step();
        moveTo(ball, {0, 0, 10});  // straight through it
        step();
        EXPECT_TRUE(journal.empty()) << c.what;
        moveTo(ball, {0, 0, 5});  // rest inside it, then switch it on
        step();
        c.switchOn(wall, parent);
        step();
        EXPECT_EQ(count("ball<wall"), 1) << c.what;
        // Switching it off ends the contact; on again while inside is a new one.
        c.switchOff(wall, parent);
        step();
        c.switchOn(wall, parent);
        step();
        EXPECT_EQ(count("ball<wall"), 2) << c.what;
        // A disabled ball touches nothing either.
        ball.setEnabled(false);
        step();
        EXPECT_EQ(TriggerSystem::touchingCount(), 0) << c.what;
        FrameLoop::shutdown();
    }
}

TEST_F(TriggerContactTest, ObjectDestroyedByAnEnterTakesNoFurtherPart) {
    BoxCollider& first = makeWall("first", 2.f, 0.2f);
    GameObject& holder = GameObject::create("holder");
    BoxCollider& second = makeWall("second", 4.f, 0.2f, &holder.transform());
    makeWall("third", 6.f, 0.2f);
    // Entering the first wall destroys the second one's parent and the first wall itself.
    first.gameObject().addComponent<DestroyOnEnter>().victim = &holder;
    first.gameObject().addComponent<DestroyOnEnter>().victim = &first.gameObject();
    const ObjectRef<BoxCollider> firstRef(first);
    const ObjectRef<BoxCollider> secondRef(second);
    SphereCollider& ball = makeBall(0.25f, {0, 0, 0});
    step();
    moveTo(ball, {0, 0, 8});
    step();
    // The contact with the first wall began, so both sides hear of it; the second wall's never fires.
    EXPECT_EQ(journal, (Journal{"first<ball", "ball<first", "third<ball", "ball<third"}));
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
    journal.clear();
    moveTo(ball, {0, 0, 0});
    step();
    EXPECT_EQ(journal, (Journal{"third<ball", "ball<third"}));

    // A ball destroyed by the first enter of a step gets no further contacts.
    journal.clear();
    BoxCollider& trap = makeWall("trap", 2.f, 0.2f);
    trap.gameObject().addComponent<DestroyOnEnter>().victim = &ball.gameObject();
    const ObjectRef<SphereCollider> ballRef(ball);
    moveTo(ball, {0, 0, 8});
    step();
    EXPECT_EQ(journal, (Journal{"trap<ball", "ball<trap"}));
    EXPECT_FALSE(ballRef);
    step(3);
    EXPECT_EQ(TriggerSystem::touchingCount(), 0);
}

TEST_F(TriggerContactTest, SweepsStartWhereTheBallIsAfterATeleportOrAPause) {
    SphereCollider& ball = makeBall(0.5f, {0, 0, 20});
    makeWall("wall", 10.f);
    step();
    // Restarted: jumping back to the start does not sweep through the wall.
    ball.restartSweep();
    moveTo(ball, {0, 0, 0});
    step();
    EXPECT_TRUE(journal.empty());
    // Disabled while it moves: no path from where it was disabled.
    ball.setEnabled(false);
    moveTo(ball, {0, 0, 20});
    step();
    ball.setEnabled(true);
    step();
    EXPECT_TRUE(journal.empty());
    // An ordinary jump is swept.
    moveTo(ball, {0, 0, 0});
    step();
    EXPECT_EQ(count("ball<wall"), 1);
}

TEST_F(TriggerContactTest, NestedCollidersAreTestedWhereTheirWholeChainPutsThem) {
    // Two obstacles, each a turned and scaled container with cubes on slides;
    // siblings and cousins share parts of their chains, so a step that reuses a
    // parent's matrix for the wrong child puts a cube where it is not.
    auto obstacle = [&](const std::string& name, float z, float turn) {
        GameObject& root = GameObject::create(name);
        root.transform().setPosition({0, 0, z});
        GameObject& container = GameObject::create("container", &root.transform());
        container.transform().setLocalEulerAngles({0, 0, turn});
        container.transform().setLocalScale(glm::vec3(2.f));
        for (int k = 0; k < 4; ++k) {
            GameObject& part = GameObject::create("part", &container.transform());
            part.transform().setLocalEulerAngles({0, 0, 90.f * k});
            GameObject& slide = GameObject::create(name + std::to_string(k), &part.transform());
            slide.transform().setLocalPosition({0, -2.f, 0});
            slide.addComponent<Recorder>().journal = &journal;
            slide.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        }
    };
    obstacle("near", 5.f, 0.f);   // slot k sits at angle -90 + 90k, radius 4
    obstacle("far", 10.f, 90.f);  // turned a quarter: slot k at 90k
    // Straight down the tube at angle 0 (x = 4): near slot 1, then far slot 0.
    SphereCollider& ball = makeBall(0.2f, {4, 0, 0});
    step();
    moveTo(ball, {4, 0, 15});
    step();
    EXPECT_EQ(journal, (Journal{"near1<ball", "ball<near1", "far0<ball", "ball<far0"}));
    // At angle 90 (y = 4): near slot 2, far slot 1.
    journal.clear();
    moveTo(ball, {0, 4, 0});
    ball.restartSweep();
    step();
    moveTo(ball, {0, 4, 15});
    step();
    EXPECT_EQ(journal, (Journal{"near2<ball", "ball<near2", "far1<ball", "ball<far1"}));
}

TEST_F(TriggerContactTest, MovingSpheresDoNotTouchEachOtherButRestingSpheresDo) {
    SphereCollider& ball = makeBall(0.5f, {0, 0, 0});
    SphereCollider& other = makeBall(0.5f, {0, 0, 0});
    other.gameObject().setName("other");
    GameObject& coin = GameObject::create("coin");
    coin.transform().setPosition({0, 0, 3});
    coin.addComponent<Recorder>().journal = &journal;
    coin.addComponent<SphereCollider>().setRadius(0.3f);
    step();
    EXPECT_TRUE(journal.empty());
    moveTo(ball, {0, 0, 6});
    step();
    EXPECT_EQ(journal, (Journal{"coin<ball", "ball<coin"}));
    // Made resting, the other sphere is now a trigger the ball can hit.
    journal.clear();
    other.setMoving(false);
    moveTo(ball, {0, 0, -1});
    step();
    EXPECT_EQ(journal, (Journal{"coin<ball", "ball<coin", "other<ball", "ball<other"}));
}

}  // namespace
