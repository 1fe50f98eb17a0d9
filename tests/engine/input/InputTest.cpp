#include "EngineTest.h"

#include "engine/input/Input.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::string name(PointerEventType t) {
    switch (t) {
        case PointerEventType::Down:
            return "down";
        case PointerEventType::DragBegin:
            return "begin";
        case PointerEventType::Drag:
            return "drag";
        case PointerEventType::Up:
            return "up";
        case PointerEventType::Click:
            return "click";
        case PointerEventType::DragEnd:
            return "end";
    }
    return "?";
}

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::addPointerListener([this](const PointerEvent& e) {
            events.push_back(name(e.type));
            last = e;
        });
        Input::addSwipeListener([this](float dx) { swipes.push_back(dx); });
    }

    std::string joined() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }

    std::vector<std::string> events;
    std::vector<float> swipes;
    PointerEvent last;
};

}  // namespace

TEST_F(InputTest, APressIsAClickUnlessItTravelsPastTheThreshold) {
    const struct {
        std::string gesture;
        glm::vec2 to;
        std::string expected;
    } cases[] = {
        {"tap", {100.f, 100.f}, "down up click"},
        {"wobble under the threshold", {108.f, 104.f}, "down up click"},
        {"drag", {140.f, 100.f}, "down begin drag up end"},
        {"vertical drag", {100.f, 160.f}, "down begin drag up end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        events.clear();
        Input::fingerDown(1, {100.f, 100.f});
        Input::fingerMove(1, c.to);
        Input::fingerUp(1, c.to);
        EXPECT_EQ(joined(), c.expected);
        EXPECT_EQ(last.pressPosition, glm::vec2(100.f, 100.f));
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, TheSteeringFingerGivesEachFrameItsHorizontalSwipe) {
    Input::fingerDown(7, {200.f, 500.f});
    Input::fingerMove(7, {210.f, 520.f});
    Input::fingerMove(7, {235.f, 480.f});
    // A second finger only makes pointer events: the oldest held one steers.
    Input::fingerDown(8, {400.f, 500.f});
    Input::fingerMove(8, {300.f, 500.f});
    EXPECT_FLOAT_EQ(Input::swipeDeltaX(), 35.f);
    step();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_FLOAT_EQ(swipes[0], 35.f);
    EXPECT_FLOAT_EQ(Input::swipeDeltaX(), 0.f);  // cleared at the end of the frame
    step();
    EXPECT_EQ(swipes.size(), 1u);  // no movement, no call
    // Going left is negative; lifting the steering finger hands steering to the next.
    Input::fingerMove(7, {225.f, 480.f});
    Input::fingerUp(7, {225.f, 480.f});
    Input::fingerMove(8, {310.f, 500.f});
    EXPECT_FLOAT_EQ(Input::swipeDeltaX(), -10.f + 10.f);
    step();
    EXPECT_FLOAT_EQ(swipes.back(), 0.f);
}

TEST_F(InputTest, CancellingEndsDragsWithoutClicks) {
    Input::fingerDown(1, {0.f, 0.f});
    Input::fingerDown(2, {50.f, 50.f});
    Input::fingerMove(2, {90.f, 50.f});
    events.clear();
    Input::cancelAll();
    EXPECT_EQ(joined(), "up up end");
    EXPECT_EQ(Input::touchCount(), 0);
    // A repeated down (its up was lost) finishes the old press first.
    Input::fingerDown(3, {0.f, 0.f});
    events.clear();
    Input::fingerDown(3, {5.f, 5.f});
    EXPECT_EQ(joined(), "up click down");
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, ListenersMayRemoveThemselvesWhileCalled) {
    int calls = 0;
    int id = 0;
    id = Input::addPointerListener([&](const PointerEvent&) {
        ++calls;
        Input::removePointerListener(id);
    });
    Input::fingerDown(1, {0.f, 0.f});
    Input::fingerUp(1, {0.f, 0.f});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(joined(), "down up click");  // the fixture's listener still hears everything
}

TEST_F(InputTest, FeedListenersHearWhatCameInButNotWhatInputDoesItself) {
    std::string fed;
    Input::addFeedListener([&](const InputFeed& f) {
        static const char* kinds[] = {"down", "move", "up", "cancel", "back"};
        fed += fmt::format("{} {} {:.0f},{:.0f}; ", kinds[static_cast<int>(f.kind)], f.fingerId, f.position.x,
                           f.position.y);
    });
    Input::fingerDown(1, {10.f, 20.f});
    // A second down without an up ends the first press, and an up away from the finger moves it there first:
    // neither of those inner steps came from outside, so a replay must not feed them twice.
    Input::fingerDown(1, {30.f, 20.f});
    Input::fingerUp(1, {90.f, 20.f});
    Input::fingerMove(2, {0.f, 0.f});  // unknown finger: heard, then ignored
    Input::cancelAll();
    Input::back();
    EXPECT_EQ(fed, "down 1 10,20; down 1 30,20; up 1 90,20; move 2 0,0; cancel 0 0,0; back 0 0,0; ");
    EXPECT_EQ(joined(), "down up click down begin drag up end");
}
