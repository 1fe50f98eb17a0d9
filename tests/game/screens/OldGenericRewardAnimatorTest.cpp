// Coin flights: the departure and arrival timeline, text-only and mixed flights, the early outs,
// clearing mid-flight and pool reuse.

#include "RewardScreenTest.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/screens/OldGenericRewardAnimator.h"
#include "game/screens/RewardWidgets.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class OldGenericRewardAnimatorTest : public RewardScreenTest {
protected:
    // The base set-up runs first because it provides the screen the widgets are placed on. The
    // origin and target stand far apart, so a departing coin moves clearly within a few frames.
    void SetUp() override {
        RewardScreenTest::SetUp();
        screen->gameObject().addComponent<Canvas>();
        origin = &RewardWidgets::Place(*screen, "origin", {0.5f, 0.5f}, {0.f, -400.f}, {100.f, 100.f});
        target = &RewardWidgets::Place(*screen, "counter", {0.f, 1.f}, {100.f, -100.f}, {80.f, 80.f});
        animator = &RewardWidgets::BuildRewardAnimator();
    }

    // Starts a flight and returns the game time it starts from (it plays from the next frame on).
    double fly(int coins, bool text, bool icons, float delay = 0.5f) {
        // The lists are shared by all flights. A new one empties them, but an earlier one still in
        // the air goes on adding its times, measured from its own start.
        arrivals.clear();
        finals.clear();
        const double start = Time::time();
        animator->AnimateCurrency(
            coins, coins, *origin, *target, {100.f, 100.f}, text, icons,
            [this, start] { arrivals.push_back(Time::time() - start); },
            [this, start] { finals.push_back(Time::time() - start); }, delay, nullptr, 200.f, nullptr);
        return start;
    }
    // Passing true includes inactive objects, which is needed because the text is still hidden
    // when the flight begins.
    TextAnimatedItem* flyingText() const {
        std::vector<TextAnimatedItem*> texts;
        screen->gameObject().getComponentsInChildren(texts, true);
        return texts.empty() ? nullptr : texts.front();
    }

    static constexpr float kDt = 0.005f;
    RectTransform* origin = nullptr;
    RectTransform* target = nullptr;
    OldGenericRewardAnimator* animator = nullptr;
    std::vector<double> arrivals, finals;
};

TEST_F(OldGenericRewardAnimatorTest, CoinsLeaveSoonerAndFlyFasterOneAfterAnother) {
    struct Case {
        int coin;
        float leaves, lands;
    };
    // Gaps shrink by 5 ms a coin down to none from the 21st coin on; the flight time floors at 0.1 s
    // from the 31st.
    const std::vector<Case> cases = {{0, 0.8f, 1.5f},    {1, 0.9f, 1.58f},   {2, 0.995f, 1.655f}, {20, 1.85f, 2.15f},
                                     {25, 1.85f, 2.05f}, {30, 1.85f, 1.95f}, {35, 1.85f, 1.95f}};
    // Gaps start at 0.1 s, and flight times start at 0.7 s and lose 20 ms a coin. Coin 2 leaves at
    // 0.8 + 0.1 + 0.095 = 0.995 and flies 0.66, landing at 1.655. Coins 20, 25 and 30 all leave at
    // 1.85, so the later ones land first.
    for (const Case& c : cases) {
        EXPECT_NEAR(OldGenericRewardAnimator::DepartureTime(c.coin, 0.5f), c.leaves, 1e-5) << c.coin;
        EXPECT_NEAR(
            OldGenericRewardAnimator::DepartureTime(c.coin, 0.5f) + OldGenericRewardAnimator::FlightTime(c.coin),
            c.lands, 1e-5)
            << c.coin;
    }

    // The same timeline played: arrivals in step, icons hidden as they land, then the final step.
    const double start = fly(3, false, true);
    std::vector<ImageAnimationItem*> icons;
    screen->gameObject().getComponentsInChildren(icons, true);
    ASSERT_EQ(icons.size(), 3u);
    const glm::vec3 home = icons[0]->transform().position();
    // Steps forward to a moment counted from the start of the flight, so the calls must go in
    // rising order. From 0.78 to 0.81 it is 0.03 / 0.005 = 6 frames; rounding keeps a quotient
    // like 5.9999 from losing one.
    auto at = [&](float seconds) {
        step(static_cast<int>(std::lround((seconds - static_cast<float>(Time::time() - start)) / kDt)), kDt);
    };
    auto where = [&](int i) { return icons[static_cast<std::size_t>(i)]->transform().position(); };
    at(0.78f);
    EXPECT_GT(glm::length(where(0) - home), 1.f) << "burst out of the start";
    at(0.81f);
    const glm::vec3 first = where(0), second = where(1);
    at(0.89f);
    EXPECT_GT(glm::length(where(0) - first), 1.f) << "the first left at 0.8 s";
    EXPECT_LT(glm::length(where(1) - second), 1e-3f) << "the second waits until 0.9 s";
    at(0.92f);
    EXPECT_GT(glm::length(where(1) - second), 1.f) << "the second left at 0.9 s";
    // Runs to about 2.1 s, well past the last landing at 1.655.
    step(static_cast<int>(1.2f / kDt), kDt);
    ASSERT_EQ(arrivals.size(), 3u);
    const double lands[] = {1.5, 1.58, 1.655};
    // A callback can only fire on a frame, so it may be off by one frame of 5 ms.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arrivals[i], lands[i], kDt + 1e-6) << i;
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_NEAR(finals[0], 1.655, kDt + 1e-6);
    EXPECT_EQ(animator->ReadyItemCount(), 3u);
    EXPECT_EQ(animator->MovingItemCount(), 0u);
    EXPECT_EQ(animator->PlayingSequenceCount(), 0u);
    for (ImageAnimationItem* icon : icons) {
        EXPECT_FALSE(icon->gameObject().activeSelf());
        EXPECT_EQ(icon->transform().parent(), animator->references.DefaultLayer.get());
    }
}

TEST_F(OldGenericRewardAnimatorTest, NothingToShowCallsTheFinalCallbackAtOnce) {
    // Either a zero amount or a zero number of steps ends the call early. No frame is stepped, so
    // the callback has to run inside AnimateCurrency, and the zero sum shows that not even a
    // pooled item was made.
    for (const auto& [qty, steps] : {std::pair{0, 5}, std::pair{5, 0}}) {
        int done = 0;
        animator->AnimateCurrency(
            qty, steps, *origin, *target, {100.f, 100.f}, true, true, nullptr, [&] { ++done; }, 0.5f, nullptr, 200.f,
            nullptr);
        EXPECT_EQ(done, 1) << qty << " " << steps;
        EXPECT_EQ(animator->MovingItemCount() + animator->ReadyItemCount() + animator->ReadyTextCount(), 0u);
        EXPECT_EQ(animator->PlayingSequenceCount(), 0u);
    }
}

TEST_F(OldGenericRewardAnimatorTest, TextRisesFadesAndHidesWithTheFlight) {
    struct Case {
        const char* name;
        bool icons;
        double shownAt, hiddenAt;
    };
    // The text appears 0.5 s after the 0.5 s delay in both cases. Alone it stays until 2.0; with
    // an icon it goes when that coin lands, at 1.5.
    const std::vector<Case> cases = {{"text only", false, 1.0, 2.0}, {"one icon and a text", true, 1.0, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case takes the text the first one gave back, which is why one ready text is
        // expected after both.
        fly(1, true, c.icons);
        TextAnimatedItem* text = flyingText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text->text(), "+ 1");
        const double start = Time::time();
        double shown = -1, hidden = -1;
        float lowest = 1e9f, highest = -1e9f, alpha = 1.f;
        while (Time::time() - start < 2.0) {
            step(1, kDt);
            const bool visible = text->gameObject().activeSelf();
            if (visible && shown < 0) shown = Time::time() - start;
            // The text starts out inactive, so being hidden counts only once it has been seen.
            if (!visible && shown >= 0 && hidden < 0) hidden = Time::time() - start;
            if (visible) {
                lowest = std::min(lowest, text->Tr->localPosition().y);
                highest = std::max(highest, text->Tr->localPosition().y);
                alpha = text->Text->color.a;
            }
        }
        EXPECT_NEAR(shown, c.shownAt, kDt + 1e-6);
        EXPECT_NEAR(hidden, c.hiddenAt, kDt + 1e-6);
        EXPECT_GT(highest - lowest, 100.f) << "rising";
        EXPECT_LT(alpha, 0.8f) << "fading";
        ASSERT_EQ(finals.size(), 1u);
        EXPECT_NEAR(finals[0], c.hiddenAt, kDt + 1e-6);
        EXPECT_EQ(arrivals.size(), c.icons ? 1u : 0u);
        EXPECT_EQ(animator->ReadyTextCount(), 1u);
    }
}

TEST_F(OldGenericRewardAnimatorTest, DisablingMidFlightSkipsTheRemainingCallbacksAndRefillsThePools) {
    fly(5, true, true);
    // Coin 0 lands at 1.5 and coin 1 at 1.58, so this stops between them, with coins still in the
    // air.
    step(static_cast<int>(1.55f / kDt), kDt);
    const std::size_t landed = arrivals.size();
    EXPECT_GE(landed, 1u);
    EXPECT_LT(landed, 5u);
    // Disabling clears the flight at once: the counts below are checked before any further frame.
    // The landed coin and the ones cut short are all back in the pool.
    animator->gameObject().setActive(false);
    EXPECT_EQ(animator->ReadyItemCount(), 5u);
    EXPECT_EQ(animator->ReadyTextCount(), 1u);
    EXPECT_EQ(animator->MovingItemCount(), 0u);
    EXPECT_EQ(animator->PlayingSequenceCount(), 0u);
    step(static_cast<int>(2.f / kDt), kDt);
    EXPECT_EQ(arrivals.size(), landed);
    EXPECT_TRUE(finals.empty());

    // The pools serve the next flights: no new icons for a flight of the same size.
    animator->gameObject().setActive(true);
    std::vector<ImageAnimationItem*> before;
    screen->gameObject().getComponentsInChildren(before, true);
    // Flying icons hang under the screen and pooled ones elsewhere, so both trees are searched.
    // The second call adds to the same list, which gives the total number of icons.
    animator->gameObject().getComponentsInChildren(before, true);
    fly(5, true, true);
    // The first flight has taken all five pooled icons, so both icons of this one are new and the
    // total grows by two. Seven are in the pool once both flights are over.
    fly(2, false, true);  // a second flight at the same time takes what the pool has left, plus two
    std::vector<ImageAnimationItem*> after;
    screen->gameObject().getComponentsInChildren(after, true);
    animator->gameObject().getComponentsInChildren(after, true);
    EXPECT_EQ(after.size(), before.size() + 2);
    step(static_cast<int>(2.5f / kDt), kDt);
    EXPECT_EQ(animator->ReadyItemCount(), 7u);
    EXPECT_EQ(animator->PlayingSequenceCount(), 0u);
}

TEST_F(OldGenericRewardAnimatorTest, OneAnimatorPerGame) {
    EXPECT_EQ(OldGenericRewardAnimator::Instance(), animator);
    // Held through an ObjectRef, which turns false when its object is destroyed; a plain reference
    // would be left dangling after the step.
    ObjectRef<OldGenericRewardAnimator> second(RewardWidgets::BuildRewardAnimator());
    step(1, kDt);
    EXPECT_FALSE(second) << "a later animator removes itself";
    EXPECT_EQ(OldGenericRewardAnimator::Instance(), animator);
}

}  // namespace
