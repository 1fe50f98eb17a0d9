// Which control hears a pointer: raycasts through groups, masks and sort
// order; clicks against drags; toggle groups.

#include "UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Keeps the drag calls in arrival order, so a test can tell both which handler was chosen and
// whether its sequence was complete. The event argument is ignored; only the kind of call is
// stored.
struct Recorder : Component, DragHandler {
    std::vector<std::string> events;
    void onBeginDrag(const UiPointerEvent&) override { events.push_back("begin"); }
    void onDrag(const UiPointerEvent&) override { events.push_back("drag"); }
    void onEndDrag(const UiPointerEvent&) override { events.push_back("end"); }
};

}  // namespace

// Hits are compared by address, so each probe names the exact Image expected. Creation order
// matters here: inside, spilling and ghost are children of the panel and lie over panelImage,
// while behind was made before the panel and lies under all of them.
TEST_F(UiTest, RaycastFindsTheTopMostTargetThroughGroupsMasksAndSortOrder) {
    Canvas& back = makeCanvas({1080, 1920}, 0);
    Image& behind = box("behind", back.transform(), {0, 0}, {600, 600});
    RectTransform& panel =
        place("panel", back.transform(), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {400, 400});
    Image& panelImage = panel.gameObject().addComponent<Image>();
    panel.gameObject().addComponent<Mask>();
    Image& inside = box("inside", panel, {0, 0}, {100, 100});
    // The panel spans x 340 to 740 and this box x 690 to 890, so the mask edge cuts it at 740. The
    // probe at +180 (x 720) lands on the visible part. The one at +280 (x 820) is within the box
    // but past the edge, and still over behind, which reaches x 840.
    Image& spilling = box("spilling", panel, {250, 0}, {200, 100});  // half outside the mask
    Image& ghost = box("ghost", panel, {0, -120}, {100, 100});
    ghost.raycastTarget = false;

    const glm::vec2 centre(540, 960);
    EXPECT_EQ(UiSystem::raycast(centre), &inside);
    EXPECT_EQ(UiSystem::raycast(centre + glm::vec2(180, 0)), &spilling) << "inside the mask";
    EXPECT_EQ(UiSystem::raycast(centre + glm::vec2(280, 0)), &behind) << "clipped part of a child is not hit";
    EXPECT_EQ(UiSystem::raycast(centre + glm::vec2(0, -120)), &panelImage) << "non-targets let pointers through";

    // The group sits on the panel's own object, so its flag covers panelImage as well as the
    // children. Both inside and panelImage lie under the centre, and both have to drop out before
    // behind can be hit.
    CanvasGroup& group = panel.gameObject().addComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(UiSystem::raycast(centre), &behind) << "a group that does not block lets the whole panel through";
    group.blocksRaycasts = true;

    // A canvas with a higher sort order is on top wherever it draws.
    Canvas& front = makeCanvas({1080, 1920}, 5);
    Image& popup = box("popup", front.transform(), {0, 0}, {50, 50});
    EXPECT_EQ(UiSystem::raycast(centre), &popup);
    // Below the other canvas's order of 0, the popup loses the centre to inside although nothing
    // has moved. The order is therefore read again after a change, not fixed when the canvas is
    // made.
    front.sortOrder = -1;
    EXPECT_EQ(UiSystem::raycast(centre), &inside);
    // The corner lies outside every box, and a bare canvas is no target, so the result is null.
    EXPECT_EQ(UiSystem::raycast({5, 5}), nullptr);
}

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameButtonWithoutADrag) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Image& a = box("a", canvas.transform(), {-200, 0}, {300, 150});
    Image& b = box("b", canvas.transform(), {200, 0}, {300, 150});
    Button& buttonA = a.gameObject().addComponent<Button>();
    Button& buttonB = b.gameObject().addComponent<Button>();
    // The label on top of the button is the hit target; the click goes up to the button.
    Image& label = box("label", a.transform(), {0, 0}, {100, 50});
    (void)label;
    int clicksA = 0, clicksB = 0, sounds = 0;
    buttonA.onClick.add([&] { ++clicksA; });
    buttonB.onClick.add([&] { ++clicksB; });
    Button::setClickSoundHook([&](Button&) { ++sounds; });
    // These are the button centres: 540 - 200 and 540 + 200. Button a spans x 190 to 490 and b x
    // 590 to 890, so the points never share a button.
    const glm::vec2 pa(340, 960), pb(740, 960);

    tap(pa);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(sounds, 1);

    down(pa);
    up(pb);
    EXPECT_EQ(clicksA, 1) << "released elsewhere";
    EXPECT_EQ(clicksB, 0) << "up alone is no click";

    // The buttons are 150 high, so 60 from the centre still ends on a. Only the drag itself can be
    // what stops this click.
    drag(pa, pa + glm::vec2(0, 60));
    EXPECT_EQ(clicksA, 1) << "a drag is no click, even back on the button";

    down(pa);
    EXPECT_EQ(buttonA.state(), SelectionState::Pressed);
    up(pa);
    EXPECT_EQ(buttonA.state(), SelectionState::Normal);
    EXPECT_EQ(clicksA, 2);

    buttonA.setInteractable(false);
    tap(pa);
    EXPECT_EQ(clicksA, 2) << "not interactable";
    EXPECT_EQ(buttonA.state(), SelectionState::Disabled);
    buttonA.setInteractable(true);

    // The group is on the canvas object, above both buttons, and buttonA's own flag is already
    // back to true. The refused tap can then come only from the group.
    CanvasGroup& group = canvas.gameObject().addComponent<CanvasGroup>();
    group.interactable = false;
    tap(pa);
    EXPECT_EQ(clicksA, 2) << "a group that is not interactable disables the buttons below";
    group.interactable = true;
    tap(pa);
    EXPECT_EQ(clicksA, 3);
    // One sound for each of the three clicks on a; the drag, the release on b and the two refused
    // taps made none.
    EXPECT_EQ(sounds, 3);
}

TEST_F(UiTest, DragsGoToTheNearestDragHandlerAndCanBeHandedUp) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& outer =
        place("outer", canvas.transform(), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {800, 800});
    Recorder& outerDrag = outer.gameObject().addComponent<Recorder>();
    RectTransform& inner = place("inner", outer, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {400, 400});
    Recorder& innerDrag = inner.gameObject().addComponent<Recorder>();
    Image& target = box("target", inner, {0, 0}, {200, 200});
    Button& button = target.gameObject().addComponent<Button>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });

    // The press hits target, whose Button is no drag handler, so the search climbs to inner. The
    // travel of 140 also leaves target, which reaches only 100 from its centre, yet the end still
    // goes to the handler that got the begin.
    drag({540, 960}, {540, 1100});
    EXPECT_EQ(clicks, 0);
    ASSERT_FALSE(innerDrag.events.empty());
    EXPECT_EQ(innerDrag.events.front(), "begin");
    EXPECT_EQ(innerDrag.events.back(), "end");
    EXPECT_TRUE(outerDrag.events.empty()) << "only the nearest handler";

    // A default event is enough because Recorder ignores its contents. The search starts above the
    // handler passed in, so innerDrag does not receive its own event again, and the result tells
    // whether a handler was found.
    UiPointerEvent e;
    EXPECT_TRUE(UiSystem::sendDragToParent(innerDrag, UiSystem::DragPhase::Begin, e));
    EXPECT_EQ(outerDrag.events, std::vector<std::string>{"begin"});
    EXPECT_FALSE(UiSystem::sendDragToParent(outerDrag, UiSystem::DragPhase::Begin, e)) << "nothing above the outer one";
}

TEST_F(UiTest, ToggleGroupKeepsOneOnAndNotifiesBothToggles) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& row =
        place("row", canvas.transform(), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {900, 200});
    ToggleGroup& group = row.gameObject().addComponent<ToggleGroup>();
    std::vector<std::string> log;
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        Image& img = box("t", row, {-300.f + 300.f * static_cast<float>(i), 0}, {200, 200});
        Toggle& t = img.gameObject().addComponent<Toggle>();
        t.joinGroupInParents();
        // The index is captured by value because the loop variable changes and ends, while log is
        // shared by reference so that one list shows the order across all three toggles. Entries
        // read like "1+" for toggle 1 going on and "0-" for toggle 0 going off.
        t.onValueChanged.add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles[i] = &t;
    }
    EXPECT_EQ(group.toggles().size(), 3u);
    tap({240, 960});
    EXPECT_EQ(log, std::vector<std::string>{"0+"});
    tap({540, 960});
    // The order is part of the check: the toggle going on reports first, then the one it replaces.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "1+", "0-"}));
    EXPECT_EQ(group.activeToggle(), toggles[1]);

    tap({540, 960});
    EXPECT_TRUE(toggles[1]->isOn()) << "the one that is on stays on without allowSwitchOff";
    group.allowSwitchOff = true;
    tap({540, 960});
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(group.activeToggle(), nullptr);

    // Toggle 2 has to be on first, since the tap before left the group with none on.
    // allowSwitchOff is still true here, so that flag permits an empty group but does not permit
    // two toggles on at once.
    toggles[2]->setIsOn(true, false);
    toggles[0]->setIsOn(true);
    EXPECT_FALSE(toggles[2]->isOn()) << "switching on from code also switches the other off";
    EXPECT_EQ(log.back(), "2-");
}

TEST_F(UiTest, NestedCanvasGroupsMultiplyAlphaAndCombineTheirFlags) {
    Canvas& canvas = makeCanvas({1080, 1920});
    RectTransform& outer =
        place("outer", canvas.transform(), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {800, 800});
    CanvasGroup& a = outer.gameObject().addComponent<CanvasGroup>();
    a.alpha = 0.5f;
    Image& inner = box("inner", outer, {0, 0}, {600, 600});
    // A group also acts on the object that holds it. Inner therefore gets 0.5 * 0.5 = 0.25 from a
    // and b, and leaf, with no group of its own, inherits the same 0.25 and the false flag.
    CanvasGroup& b = inner.gameObject().addComponent<CanvasGroup>();
    b.alpha = 0.5f;
    b.interactable = false;
    Image& leaf = box("leaf", inner.transform(), {-150, 0}, {100, 100});
    Image& own = box("own", inner.transform(), {150, 0}, {100, 100});
    CanvasGroup& c = own.gameObject().addComponent<CanvasGroup>();
    // Cuts off both a and b, so own keeps its plain 0.8 instead of 0.8 * 0.25 = 0.2, and stays
    // interactable under a group that is not.
    c.ignoreParentGroups = true;
    c.alpha = 0.8f;

    const struct {
        const char* name;
        const Image* image;
        float alpha;
        bool interactable;
    } cases[] = {{"one group", &inner, 0.25f, false},
                 {"two groups", &leaf, 0.25f, false},
                 {"ignores its parents", &own, 0.8f, true}};
    UiDrawList list;
    UiSystem::buildDrawList(list);
    // Outer has no Image and adds no vertices, which leaves three quads of four. The cases must
    // stay in draw order, because i * 4 below picks the first vertex of quad i.
    ASSERT_EQ(list.vertices.size(), 4u * 3u);  // inner, leaf, own in draw order
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        const CanvasGroup::Effect e = CanvasGroup::effectAt(cases[i].image->transform());
        EXPECT_FLOAT_EQ(e.alpha, cases[i].alpha);
        EXPECT_EQ(e.interactable, cases[i].interactable);
        // Vertex colours are on a 0 to 255 scale: 0.25 gives 63.75 and 0.8 gives 204. The
        // tolerance of 1 accepts either way of rounding to a whole number.
        EXPECT_NEAR(list.vertices[i * 4].color.a, cases[i].alpha * 255.f, 1.f) << "drawn with the combined alpha";
    }
}
