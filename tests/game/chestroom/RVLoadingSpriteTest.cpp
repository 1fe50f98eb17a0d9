// The loading look of rewarded-video buttons against the facade's availability.

#include "game/chestroom/RVLoadingSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/sdkfacade/SdkTestFixture.h"

#include <glm/gtc/quaternion.hpp>

using namespace Pelkin::Meta::RVModules;

namespace {

// A power of two, so that half a second is exactly 32 frames.
constexpr float kFrame = 1.f / 64.f;

// Builds one button with the indicator against a recording backend. Tests change the video
// availability there and watch the picture, its colour, its rotation and whether the button can be
// pressed.
class RVLoadingSpriteTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The recording backend goes in before Initialize, so that the facade starts up on it and
        // the test can read its calls.
        backend = &useRecording();
        Gravlet::Initialize();
    }

    // A button with its own picture and the indicator, as a scene builder makes it.
    RVLoadingSprite& makeButton(bool handleInteractivity = true) {
        engine::ConstructionScope scope;
        engine::RectTransform& r = engine::RectTransform::create("rvButton");
        image = &r.gameObject().addComponent<engine::Image>();
        image->sprite = ownSprite;
        image->color = ownColor;
        button = &r.gameObject().addComponent<engine::Button>();
        RVLoadingSprite& s = r.gameObject().addComponent<RVLoadingSprite>();
        s.loadingSprite = loading;
        s.handleInteractivity = handleInteractivity;
        return s;
    }

    // A quaternion's angle carries no sign, so the direction is taken from its axis: a quarter
    // turn about -z gives -90 and about +z gives 90.
    float zDegrees() const {
        return glm::degrees(glm::angle(image->transform().localRotation())) *
               (glm::axis(image->transform().localRotation()).z < 0.f ? -1.f : 1.f);
    }
    // A rotation near 360 degrees looks the same as one near 0, and a quaternion may hold either,
    // so both ends count as being back at the start, within a hundredth of a degree.
    bool spunBack() const {
        return glm::angle(image->transform().localRotation()) < glm::radians(0.01f) ||
               glm::angle(image->transform().localRotation()) > glm::radians(359.99f);
    }
    // Counts the subscribe calls recorded so far, not the live subscriptions, so the number does
    // not fall on unsubscribing.
    std::size_t subscriptions() const { return backend->CallsOf("SubscribeOnRewardedVideoLoaded").size(); }

    RecordingBackend* backend = nullptr;
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    const engine::SpritePtr ownSprite = engine::Sprite::roundedRect(30);
    const engine::SpritePtr loading = engine::Sprite::ring(12);
    const glm::vec4 ownColor{0.54f, 0.36f, 0.96f, 1.f};
};

TEST_F(RVLoadingSpriteTest, ReadyVideoKeepsTheOwnLookAfterTheShortCheck) {
    backend->SetRewardedAvailable(true);
    makeButton();
    step(1, kFrame);
    EXPECT_FALSE(button->interactable()) << "blocked while checking";
    // Seven frames in total, 7/64 or about 0.11 s, are enough for the check to end. The video is
    // already there, so no subscription is made.
    step(6, kFrame);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(image->sprite, ownSprite);
    EXPECT_EQ(image->color, ownColor);
    EXPECT_EQ(subscriptions(), 0u);
}

TEST_F(RVLoadingSpriteTest, SpinsOneTurnPerHalfSecondUntilAVideoIsReady) {
    RVLoadingSprite& s = makeButton();
    // Stops at the first frame that shows the loading picture, so that the frames stepped below
    // are counted from the start of the spin. The limit of ten keeps a missing picture from
    // looping forever.
    for (int frame = 0; frame < 10 && image->sprite != loading; ++frame) step(1, kFrame);
    ASSERT_EQ(image->sprite, loading);
    EXPECT_EQ(image->color, glm::vec4(1.f));
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(s.IsSubscribed());
    EXPECT_EQ(subscriptions(), 1u);

    step(16, kFrame);  // half of the half-second turn
    // Sixteen frames are 0.25 s, half a turn. At 180 degrees the sign depends on the rounding of
    // the axis, hence the absolute value.
    EXPECT_NEAR(std::abs(zDegrees()), 180.f, 0.5f);
    step(16, kFrame);
    EXPECT_TRUE(spunBack()) << "each turn ends at identity";
    step(10, kFrame);
    EXPECT_FALSE(spunBack()) << "and the next one starts";

    // The backend notifies its subscribers within this call, so the own look is back without a
    // frame in between.
    backend->SetRewardedAvailable(true);
    EXPECT_EQ(image->sprite, ownSprite);
    EXPECT_EQ(image->color, ownColor);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(s.IsSubscribed());
    // The same ten frames showed a visible turn above, so a spinner still running would be caught
    // here.
    step(10, kFrame);
    EXPECT_TRUE(spunBack()) << "the spinner stopped";
}

TEST_F(RVLoadingSpriteTest, WithoutInteractivityHandlingTheButtonStaysUsable) {
    makeButton(false);
    step(10, kFrame);
    EXPECT_EQ(image->sprite, loading);
    EXPECT_TRUE(button->interactable());
}

TEST_F(RVLoadingSpriteTest, TapRechecksAndTheOwnPictureIsRememberedOnlyOnce) {
    backend->SetRewardedAvailable(true);
    makeButton();
    step(7, kFrame);
    ASSERT_EQ(image->sprite, ownSprite);

    // The press starts a new check, and the video disappears before that check ends, so the check
    // finds nothing and the loading look comes on.
    button->press();
    backend->SetRewardedAvailable(false);  // the tap started the video
    step(7, kFrame);
    EXPECT_EQ(image->sprite, loading);

    // If each check saved the current picture as the own one, this press would save the loading
    // picture, and the button could never get its look back.
    button->press();  // a second check while the loading picture shows
    step(7, kFrame);
    backend->SetRewardedAvailable(true);
    EXPECT_EQ(image->sprite, ownSprite) << "the loading picture was never taken for the own one";
    EXPECT_EQ(image->color, ownColor);
    step(10, kFrame);
    EXPECT_TRUE(spunBack()) << "no spinner of an earlier check keeps turning";
}

TEST_F(RVLoadingSpriteTest, DisablingStopsTheSpinnerAndTheSubscription) {
    RVLoadingSprite& s = makeButton();
    step(20, kFrame);
    ASSERT_TRUE(s.IsSubscribed());
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.IsSubscribed());
    EXPECT_EQ(backend->CallsOf("UnSubscribeOnRewardedVideoLoaded").size(), 1u);
    backend->SetRewardedAvailable(true);
    EXPECT_EQ(image->sprite, loading) << "no notification reaches a disabled indicator";

    // Without a video the check started on enabling has to subscribe again, which brings the
    // recorded calls to two.
    backend->SetRewardedAvailable(false);
    s.gameObject().setActive(true);
    step(7, kFrame);
    EXPECT_EQ(subscriptions(), 2u) << "a fresh check on enable";
    EXPECT_TRUE(s.IsSubscribed());
}

}  // namespace
