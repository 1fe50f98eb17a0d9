// The autopilot plays real levels the way a player does: through one finger of its own on the input, no faster
// than a quick swipe, pressing where no control is, off the screen between runs and when switched off.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/scenes/Autopilot.h"
#include "game/world/WorldFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using State = GameManager::GameRunState;
using engine::Input;

class AutopilotTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::UiSystem::setScreenSize(Screen);
        swipeSubscription = Input::addSwipeListener([this](float dx) {
            if (Game().GameState != State::RUNNING) return;
            swiped += dx;
            frameSwipe = dx;
        });
        pointerSubscription = Input::addPointerListener([this](const engine::PointerEvent& e) {
            if (e.pointerId != Autopilot::FingerId) return;
            if (e.type == engine::PointerEventType::Click) ++pilotClicks;
            if (e.type == engine::PointerEventType::Down) pilotPresses.push_back(e.position);
            pilotLeftmost = std::min(pilotLeftmost, e.position.x);
            pilotRightmost = std::max(pilotRightmost, e.position.x);
        });
    }
    void TearDown() override {
        Input::removeSwipeListener(swipeSubscription);
        Input::removePointerListener(pointerSubscription);
        WorldTest::TearDown();
    }

    Autopilot& AddPilot() { return engine::GameObject::create("Pilot").addComponent<Autopilot>(); }

    /// Runs frames until `done` holds or `frames` have run; whether it came to hold.
    template <typename F>
    bool StepUntil(F done, int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames && !done(); ++i) step(1, dt);
        return done();
    }

    /// A button on a canvas above the game's screens, over the part of the screen between the two heights given
    /// as fractions from the top; `clicks` counts its clicks.
    engine::Button& AddButton(float fromTop, float toTop, int& clicks) {
        if (!overlay) {
            engine::RectTransform& root = engine::RectTransform::create("TestOverlay");
            root.gameObject().addComponent<engine::Canvas>().sortOrder = 50;
            overlay = &root;
        }
        engine::RectTransform& r = engine::RectTransform::create("TestButton", overlay);
        r.setAnchors({0.f, 1.f - toTop}, {1.f, 1.f - fromTop});
        r.setPivot(glm::vec2(0.5f));
        r.setSizeDelta(glm::vec2(0.f));
        r.setAnchoredPosition(glm::vec2(0.f));
        r.gameObject().addComponent<engine::Image>();
        engine::Button& button = r.gameObject().addComponent<engine::Button>();
        button.onClick.add([&clicks] { ++clicks; });
        engine::UiSystem::update();
        return button;
    }

    static constexpr glm::ivec2 Screen{1080, 1920};
    float swiped = 0.f;
    float frameSwipe = 0.f;
    int pilotClicks = 0;
    std::vector<glm::vec2> pilotPresses;
    float pilotLeftmost = 1e9f;
    float pilotRightmost = -1e9f;
    int swipeSubscription = 0;
    int pointerSubscription = 0;
    engine::Transform* overlay = nullptr;
};

TEST_F(AutopilotTest, WinsNormalLevelsTurningTheBallOnlyByItsFingerAtASwipesSpeed) {
    struct Case {
        std::uint32_t seed;
        int level;
        float dt;
    };
    const Case cases[] = {{101, 2, 1.f / 60.f},  {102, 4, 1.f / 30.f},  {103, 7, 1.f / 60.f},  {104, 9, 1.f / 30.f},
                          {105, 13, 1.f / 60.f}, {106, 18, 1.f / 30.f}, {107, 22, 1.f / 60.f}, {108, 27, 1.f / 30.f}};
    int wins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", level " << c.level << ", step " << c.dt);
        engine::Random::seed(c.seed);
        engine::Settings::setInt("current_level_index", c.level);
        LoadGame();
        ASSERT_FALSE(Level().IsBonusLevel());
        const Autopilot& pilot = AddPilot();
        Game().StartGame();
        swiped = 0.f;
        float fastest = 0.f;
        for (int frame = 0; frame < 60 * 40 && Game().GameState == State::RUNNING; ++frame) {
            frameSwipe = 0.f;
            step(1, c.dt);
            fastest = std::max(fastest, std::fabs(frameSwipe) / c.dt);
        }
        ASSERT_EQ(Game().GameState, State::STOPPED) << "the run never ended";
        step(1, c.dt);  // the run ended in the contacts after its last Update
        // Every degree the ball turned came from the finger's pixels.
        EXPECT_NEAR(Player().Angle(), Game().PlayerRotationSpeed * swiped, 0.05f);
        EXPECT_LE(fastest, pilot.MaxSwipeSpeed * 1.001f);
        const bool won = Player()._visualParent->gameObject().activeSelf();
        if (won) {
            EXPECT_EQ(Game().ObstaclePassed, Game().TotalObstacle());
            EXPECT_EQ(Game().CurrentEndLevelMultiplier(), 5) << "it aims through every gate";
            ++wins;
        }
        EXPECT_FALSE(pilot.FingerHeld()) << "the run is over";
        // The won coins land (their flights outlive the scene), then the next level starts with nothing gained.
        step(static_cast<int>(3.f / c.dt), c.dt);
        ScoreManager::InLevelGain = 0;
        CurrencyManager::InLevelGain = 0;
    }
    EXPECT_GE(wins, 7);
    EXPECT_EQ(pilotClicks, 0);
}

TEST_F(AutopilotTest, AFingerTooSlowForTheTurnsMissesAndTheRunFails) {
    engine::Random::seed(101);
    engine::Settings::setInt("current_level_index", 2);
    LoadGame();
    Autopilot& pilot = AddPilot();
    pilot.MaxSwipeSpeed = 100.f;  // 38 degrees a second: the turns between obstacles take longer than the ride
    Game().StartGame();
    ASSERT_TRUE(StepUntil([] { return Game().GameState != State::RUNNING; }, 60 * 40));
    step(1, 1.f / 60.f);
    EXPECT_FALSE(Player()._visualParent->gameObject().activeSelf()) << "the ball died";
    EXPECT_LT(Game().ObstaclePassed, Game().TotalObstacle());
    EXPECT_NE(swiped, 0.f) << "it tried";
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(AutopilotTest, ASpeedThatIsNoSpeedIsSaidAndTheQuickSwipeTaken) {
    for (const float bad : {-5.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        engine::Random::seed(101);
        engine::Settings::setInt("current_level_index", 2);
        LoadGame();
        Autopilot& pilot = AddPilot();
        pilot.MaxSwipeSpeed = bad;
        Game().StartGame();
        engine::LogCapture log;
        step(60, 1.f / 60.f);
        EXPECT_EQ(log.count(engine::LogLevel::Error, "MaxSwipeSpeed"), 1) << bad;
        EXPECT_EQ(pilot.MaxSwipeSpeed, Autopilot::DefaultSwipeSpeed);
        EXPECT_EQ(Game().GameState, State::RUNNING);
    }
}

TEST_F(AutopilotTest, PressesAgainInTheMiddleWhereItsFingerWouldLeaveTheScreen) {
    // On a screen this narrow half its width turns the ball by 46 degrees: most turns take more than one press.
    const glm::ivec2 narrow{240, 426};
    engine::UiSystem::setScreenSize(narrow);
    engine::Random::seed(101);
    engine::Settings::setInt("current_level_index", 2);
    LoadGame();
    AddPilot();
    Game().StartGame();
    ASSERT_TRUE(StepUntil([] { return Game().GameState != State::RUNNING; }, 60 * 40));
    EXPECT_TRUE(Player()._visualParent->gameObject().activeSelf()) << "died at z " << Player().PositionInLevel();
    EXPECT_GT(pilotPresses.size(), 10u);
    for (const glm::vec2 press : pilotPresses) EXPECT_EQ(press.x, 120.f);
    EXPECT_GE(pilotLeftmost, 0.f);
    EXPECT_LE(pilotRightmost, 240.f);
    EXPECT_NEAR(Player().Angle(), Game().PlayerRotationSpeed * swiped, 0.05f);
}

TEST_F(AutopilotTest, HoldsItsFingerOnlyWhileRunningAndSwitchedOn) {
    engine::Random::seed(3);
    engine::Settings::setInt("current_level_index", 2);
    LoadGame();
    Autopilot* pilot = &AddPilot();
    step(30, 1.f / 60.f);
    EXPECT_FALSE(pilot->FingerHeld()) << "nothing to steer in the menu";
    Game().StartGame();
    ASSERT_TRUE(StepUntil([&] { return pilot->FingerHeld(); }, 120));
    EXPECT_EQ(Input::touchCount(), 1);

    pilot->setEnabled(false);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(pilot->FingerHeld());
    pilot->setEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return pilot->FingerHeld(); }, 120));

    // Fingers dropped from under it (focus lost): it presses again.
    Input::cancelAll();
    EXPECT_FALSE(pilot->FingerHeld());
    ASSERT_TRUE(StepUntil([&] { return pilot->FingerHeld(); }, 120));
    EXPECT_EQ(Input::touchCount(), 1);

    engine::Destroy(*pilot);
    step(1, 1.f / 60.f);
    EXPECT_EQ(Input::touchCount(), 0);

    pilot = &AddPilot();
    ASSERT_TRUE(StepUntil([&] { return pilot->FingerHeld(); }, 120));
    Game().ObstacleHit();
    step(1, 1.f / 60.f);
    EXPECT_EQ(Input::touchCount(), 0);
    const float angle = Player().Angle();
    step(120, 1.f / 60.f);
    EXPECT_EQ(Player().Angle(), angle);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(pilotClicks, 0);
}

TEST_F(AutopilotTest, PressesWhereNoControlIsAndLetsAnotherFingerTapAButtonMeanwhile) {
    engine::Random::seed(3);
    engine::Settings::setInt("current_level_index", 2);
    LoadGame();
    int lowerClicks = 0, topClicks = 0, coverClicks = 0;
    AddButton(0.6f, 1.f, lowerClicks);  // where a thumb would rest
    engine::Button& top = AddButton(0.f, 0.1f, topClicks);
    Autopilot& pilot = AddPilot();
    Game().StartGame();
    ASSERT_TRUE(StepUntil([&] { return pilot.FingerHeld(); }, 120));
    EXPECT_LT(pilot.FingerPosition().y, 0.6f * static_cast<float>(Screen.y)) << "it pressed on the lower button";

    // Another finger taps the top button while the autopilot holds its own; the autopilot keeps steering.
    const auto corners = static_cast<engine::RectTransform&>(top.transform()).worldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 tap{centre.x, static_cast<float>(Screen.y) - centre.y};
    Input::fingerDown(1, tap);
    const float angleBefore = Player().Angle();
    swiped = 0.f;
    EXPECT_TRUE(StepUntil([&] { return swiped != 0.f; }, 90)) << "the ball no longer steers";
    Input::fingerUp(1, tap);
    step(1, 1.f / 60.f);
    EXPECT_EQ(topClicks, 1);
    EXPECT_TRUE(pilot.FingerHeld());
    EXPECT_NEAR(Player().Angle() - angleBefore, Game().PlayerRotationSpeed * swiped, 0.01f);

    // A control that comes up under the held finger is not clicked when the finger lifts.
    AddButton(0.f, 1.f, coverClicks);
    pilot.setEnabled(false);
    step(1, 1.f / 60.f);
    EXPECT_EQ(coverClicks, 0);
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_EQ(pilotClicks, 0);

    // With controls everywhere it presses nowhere, and says so once.
    engine::LogCapture log;
    pilot.setEnabled(true);
    const float angle = Player().Angle();
    step(120, 1.f / 60.f);
    EXPECT_FALSE(pilot.FingerHeld());
    EXPECT_EQ(Player().Angle(), angle);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "covers every place"), 1);
    EXPECT_EQ(coverClicks, 0);
}

}  // namespace
