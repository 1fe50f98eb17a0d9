/*
 * Pins down the order in which components receive their lifecycle hooks. Most cases are rows of a
 * table: each runs a short script that builds objects and steps frames, while Recorder components
 * write every hook to a shared journal, which is then compared with one expected string. A bar in
 * that string marks the start of a frame, so hooks before the first bar ran during setup. Separate
 * tests cover destroying single components and shutting the engine down.
 */
#include "EngineTest.h"
#include "engine/core/Journal.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"

using namespace engine;

namespace {

struct Scenario {
    const char* name;
    std::function<void(Journal&)> run;
    const char* expected;
};

// The object exists before its recorder is added, so outside a construction scope Awake and
// OnEnable are already in the journal when this returns.
Recorder& make(Journal& j, const char* name, Transform* parent = nullptr) {
    return GameObject::create(name, parent).addComponent<Recorder>(j);
}

// The bar is written before the step, so hooks caused by direct calls between frames appear ahead
// of it.
void frame(Journal& j) {
    j.lines.push_back("|");
    FrameLoop::Step(0.1f);
}

const Scenario kScenarios[] = {
    {"created outside a scope wakes at once, starts on the first frame",
     [](Journal& j) {
         make(j, "a");
         frame(j);
         frame(j);
     },
     "a.Awake a.OnEnable | a.Start a.Update a.LateUpdate | a.Update a.LateUpdate"},
    {"a construction scope wakes the whole hierarchy after it is built",
     [](Journal& j) {
         {
             // The inner braces end the scope before the first frame; waking happens at that
             // closing brace, after "built" is written.
             ConstructionScope scope;
             Recorder& a = make(j, "a");
             make(j, "b", &a.transform());
             j.lines.push_back("built");
         }
         frame(j);
     },
     "built a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate"},
    {"an inactive object wakes only when activated",
     [](Journal& j) {
         GameObject& o = GameObject::create("a");
         // Deactivated before the recorder is added; in the other order the recorder would wake on
         // being added.
         o.setActive(false);
         o.addComponent<Recorder>(j);
         frame(j);
         o.setActive(true);
         frame(j);
     },
     "| a.Awake a.OnEnable | a.Start a.Update a.LateUpdate"},
    {"a component added during Update starts on the next frame",
     [](Journal& j) {
         Recorder& a = make(j, "a");
         a.onUpdate = [&j, &a] {
             // The transform counts as a component, so the size is 2 with one recorder and 3
             // afterwards, which keeps the second frame from adding another. The newcomer wakes at
             // once but gets no LateUpdate until it has started.
             if (a.gameObject().components().size() == 2) a.gameObject().addComponent<Recorder>(j);
         };
         frame(j);
         frame(j);
     },
     "a.Awake a.OnEnable | a.Start a.Update a.Awake a.OnEnable a.LateUpdate | a.Start a.Update a.Update "
     "a.LateUpdate a.LateUpdate"},
    {"an object destroyed during another's Update goes at the end of the frame",
     [](Journal& j) {
         Recorder& a = make(j, "a");
         Recorder& b = make(j, "b");
         frame(j);
         // The action runs again in the third frame, when b is gone. The weak reference then reads
         // null, where a plain reference would dangle.
         a.onUpdate = [b = ObjectRef<Recorder>(b)] {
             if (b) Destroy(b->gameObject());
         };
         frame(j);
         frame(j);
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate | "
     "a.Update b.Update a.LateUpdate b.LateUpdate b.OnDisable b.OnDestroy | a.Update a.LateUpdate"},
    {"an object deactivated during another's Update is disabled at once",
     [](Journal& j) {
         Recorder& a = make(j, "a");
         Recorder& b = make(j, "b");
         frame(j);
         // This runs before b's turn in the same frame, so b gets neither Update nor LateUpdate.
         a.onUpdate = [&b] { b.gameObject().setActive(false); };
         frame(j);
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate | "
     "a.Update b.OnDisable a.LateUpdate"},
    {"an object activated during Update runs Start on the next frame",
     [](Journal& j) {
         Recorder& a = make(j, "a");
         GameObject& o = GameObject::create("b");
         o.setActive(false);
         o.addComponent<Recorder>(j);
         a.onUpdate = [&o] { o.setActive(true); };
         frame(j);
         a.onUpdate = nullptr;
         frame(j);
     },
     "a.Awake a.OnEnable | a.Start a.Update b.Awake b.OnEnable a.LateUpdate | b.Start a.Update b.Update "
     "a.LateUpdate b.LateUpdate"},
    {"destroying a parent takes its children, disable before destroy",
     [](Journal& j) {
         Recorder& a = make(j, "a");
         make(j, "b", &a.transform());
         frame(j);
         // Only queues the destruction: both objects still run the whole next frame, and then
         // every OnDisable comes before the first OnDestroy.
         Destroy(a.gameObject());
         frame(j);
     },
     "a.Awake a.OnEnable b.Awake b.OnEnable | a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate | "
     "a.Update b.Update a.LateUpdate b.LateUpdate a.OnDisable b.OnDisable a.OnDestroy b.OnDestroy"},
    {"a disabled component wakes but is not enabled, updated or started",
     [](Journal& j) {
         {
             ConstructionScope scope;
             // Disabled while the scope still holds back waking. Without the scope, OnEnable would
             // have run inside make.
             make(j, "a").setEnabled(false);
         }
         frame(j);
     },
     "a.Awake |"},
    {"disabling and enabling a component does not start it twice",
     [](Journal& j) {
         Recorder& a = make(j, "a");
         frame(j);
         // Takes effect at once, so OnDisable lands before the next bar, and that frame is empty.
         a.setEnabled(false);
         frame(j);
         a.setEnabled(true);
         frame(j);
     },
     "a.Awake a.OnEnable | a.Start a.Update a.LateUpdate a.OnDisable | a.OnEnable | a.Update a.LateUpdate"},
    {"a parent deactivated in Awake of its child stops the walk",
     [](Journal& j) {
         GameObject& parent = GameObject::create("p");
         parent.setActive(false);
         Recorder& a = parent.addComponent<Recorder>(j);
         Recorder& b = make(j, "b", &parent.transform());
         // Both recorders sleep under the inactive parent until it is activated. The first Awake
         // then switches the parent off again, so its own OnEnable is skipped and b never wakes.
         a.onAwake = [&parent] { parent.setActive(false); };
         (void)b;
         parent.setActive(true);
         frame(j);
     },
     "p.Awake |"},
};

// GoogleTest finds this by the type's namespace and prints the scenario's name in place of its raw
// bytes.
void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

class LifecycleOrder : public JournalTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(LifecycleOrder, HooksRunInEngineOrder) {
    GetParam().run(j);
    EXPECT_EQ(j.text(), GetParam().expected) << GetParam().name;
}

// Test names may not contain spaces, so the cases are numbered and the readable name appears in
// the failure message.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleOrder, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(JournalTest, DestroyingAComponentLeavesItsObject) {
    Recorder& a = make(j, "a");
    auto& extra = a.gameObject().addComponent<Recorder>(j);
    Destroy(extra);
    step();
    // What remains is the transform and the first recorder.
    EXPECT_EQ(a.gameObject().components().size(), 2u);
    EXPECT_EQ(j.text(), "a.Awake a.OnEnable a.Awake a.OnEnable a.Start a.Start a.Update a.Update a.LateUpdate "
                        "a.LateUpdate a.OnDisable a.OnDestroy");
}

TEST_F(EngineTest, TransformCannotBeDestroyedAlone) {
    LogCapture log;
    GameObject& o = GameObject::create("a");
    Destroy(o.transform());
    step();
    EXPECT_EQ(log.count(LogLevel::Error, "transform cannot be destroyed"), 1);
    // The refused request leaves the object with its transform still attached.
    EXPECT_EQ(&o.transform().gameObject(), &o);
}

TEST_F(JournalTest, ShutdownRunsOnDestroyOfEverything) {
    make(j, "a");
    // No frame has run, so there is no Start, yet OnDisable still comes before OnDestroy.
    FrameLoop::shutdown();
    EXPECT_EQ(j.text(), "a.Awake a.OnEnable a.OnDisable a.OnDestroy");
}

}  // namespace
