/*
 * Plays a level and checks what the in-run screen shows: the coin and score counters, the progress
 * bar, the coins flying in from the final multiplier, and the hand-over to the win screen. Tests
 * write settings and remote configuration first, then load and tap play, so the level starts from
 * those values. After that they change the static stores or call the game, and step frames before
 * reading labels, because the counters pick up changes as frames run.
 */
#include "ScreensFixture.h"

#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"

namespace {

using engine::Settings;

class InGameScreen : public ScreensTest {
protected:
    static GameScreen& Run() { return *UI()._gameScreen; }
    /// Loads the game and taps play.
    void Play() {
        LoadGame();
        Tap("PlayButton");
        step(30, 1.f / 60.f);  // the punches of the opening are over
    }
    // Reads the punch from the x scale alone, where 1 is the label at rest.
    static float Scale(const engine::ObjectRef<engine::Label>& label) { return label->transform().localScale().x; }
};

TEST_F(InGameScreen, CountersFollowTheStoresAndPunchOnEveryChange) {
    Settings::setInt("currency", 20);
    Play();
    EXPECT_EQ(Run()._currencyText->text(), "20");
    EXPECT_EQ(Run()._scoreText->text(), "0");
    EXPECT_FLOAT_EQ(Scale(Run()._currencyText), 1.f);

    // The label shows the balance plus the level's gain: 20 + 3 = 23 here, and 100 + 3 = 103 once
    // the balance changes.
    CurrencyManager::InLevelGain = 3;
    step(1, 1.f / 60.f);
    EXPECT_EQ(Run()._currencyText->text(), "23");
    // The text changes in the first frame; the swing is measured one frame later.
    step(1, 1.f / 60.f);
    EXPECT_GT(Scale(Run()._currencyText), 1.2f) << "the counter swings out";
    EXPECT_FLOAT_EQ(Scale(Run()._scoreText), 1.f) << "an unchanged label stays still";
    CurrencyManager::Amount = 100;  // the balance counts as well as the level's gain
    step(1, 1.f / 60.f);
    EXPECT_EQ(Run()._currencyText->text(), "103");
    step(20, 1.f / 60.f);
    EXPECT_FLOAT_EQ(Scale(Run()._currencyText), 1.f) << "and comes back";

    Game().PassObstacle();
    Game().PassObstacle();
    step(2, 1.f / 60.f);
    EXPECT_EQ(Run()._scoreText->text(), "2");
    EXPECT_GT(Scale(Run()._scoreText), 1.2f);
}

TEST_F(InGameScreen, TheProgressBarIsFullOnceAllObstaclesButOneArePassed) {
    // Equal bounds leave no room for a random count, so the level has exactly 27 obstacles.
    RemoteConfigLoader::LevelConfig.NumberObstacleMin = 27;
    RemoteConfigLoader::LevelConfig.NumberObstacleMax = 27;
    Settings::setInt("current_level_index", 3);
    Play();
    ASSERT_EQ(Game().TotalObstacle(), 27);
    EXPECT_FLOAT_EQ(Run()._progressionImage->fillAmount(), 0.f);
    struct Case {
        int passed;
        float fill;
    };
    // The fill is passed / (total - 1): 13 of 26 gives 0.5 and 26 gives 1. At 31 the ratio would
    // exceed 1, and the bar stays full.
    for (const Case c : {Case{1, 1.f / 26.f}, Case{13, 0.5f}, Case{26, 1.f}, Case{31, 1.f}}) {
        // Starts one short so that `PassObstacle` itself reaches the count and moves the bar.
        Game().ObstaclePassed = c.passed - 1;
        Game().PassObstacle();  // the bar moves with the score
        step(1, 1.f / 60.f);
        EXPECT_FLOAT_EQ(Run()._progressionImage->fillAmount(), c.fill) << c.passed;
    }
}

TEST_F(InGameScreen, ALevelWithAtMostOneObstacleShowsAFullBarFromTheStart) {
    struct Case {
        int level;
        int obstacles;
    };
    // Level 5 is configured with 27 obstacles and still has none. With a single obstacle, total -
    // 1 is zero, so a full bar has to be a case of its own rather than the result of the division.
    for (const Case c : {Case{5, 27}, Case{3, 1}}) {  // a bonus level has none
        SCOPED_TRACE(c.level);
        RemoteConfigLoader::LevelConfig.NumberObstacleMin = c.obstacles;
        RemoteConfigLoader::LevelConfig.NumberObstacleMax = c.obstacles;
        Settings::setInt("current_level_index", c.level);
        Play();
        EXPECT_LE(Game().TotalObstacle(), 1);
        EXPECT_FLOAT_EQ(Run()._progressionImage->fillAmount(), 1.f);
    }
}

TEST_F(InGameScreen, TheFinalMultiplierFliesItsCoinsIntoTheCounter) {
    struct Flight {
        int quantity = -1, steps = -1;
        engine::RectTransform *origin = nullptr, *destination = nullptr;
        glm::vec2 size{0.f};
        bool useText = true, useCurrency = false;
        std::function<void()> onCoinArrived, onComplete;
        float delay = 0.f, radius = 0.f;
        engine::Transform* parent = nullptr;
        engine::SpritePtr icon;
    };
    std::vector<Flight> flights;
    // Replaces the coin animation with a recorder, so no coin lands until the test calls the
    // stored callback.
    ScreenLinks::AnimateCurrency = [&](int quantity, int steps, engine::RectTransform& origin,
                                       engine::RectTransform& destination, float width, float height, bool useText,
                                       bool useCurrency, std::function<void()> onCoinArrived,
                                       std::function<void()> onComplete, float delay, engine::Transform* parent,
                                       float radius, engine::SpritePtr icon) {
        // The braces follow the member order of `Flight`, which has the radius before the parent,
        // unlike the parameters above. Reordering the members means reordering this list.
        flights.push_back({quantity,
                           steps,
                           &origin,
                           &destination,
                           {width, height},
                           useText,
                           useCurrency,
                           std::move(onCoinArrived),
                           std::move(onComplete),
                           delay,
                           radius,
                           parent,
                           std::move(icon)});
    };
    Settings::setInt("currency", 50);
    Play();
    CurrencyManager::InLevelGain = 2;
    step(30, 1.f / 60.f);

    Run().AddAndShowFinalScoreMultiplier(3, 6);
    EXPECT_TRUE(Run()._coinMultiplierContainer->activeSelf());
    EXPECT_EQ(Run()._coinMultiplierText->text(), "x3");
    ASSERT_EQ(flights.size(), 1u);
    // This reference points into the vector and must not be used after the second flight is added,
    // since growth can move the elements.
    const Flight& f = flights[0];
    EXPECT_EQ(f.quantity, 6);
    EXPECT_EQ(f.steps, 6);
    EXPECT_EQ(f.origin, &Run()._coinMultiplierText->rectTransform());
    EXPECT_EQ(f.destination, &Run()._currencyImage->rectTransform());
    EXPECT_EQ(f.size, glm::vec2(100.f, 100.f));
    EXPECT_FALSE(f.useText);
    EXPECT_TRUE(f.useCurrency);
    EXPECT_FALSE(f.onComplete);
    EXPECT_FLOAT_EQ(f.delay, 0.5f);
    EXPECT_EQ(f.parent, nullptr);
    EXPECT_FLOAT_EQ(f.radius, 200.f);
    EXPECT_EQ(f.icon, Run().CoinIconSprite);

    ASSERT_TRUE(f.onCoinArrived);
    // One arrival is worth one coin: the gain goes from 2 to 3 and the counter to 50 + 3 = 53.
    f.onCoinArrived();
    EXPECT_EQ(CurrencyManager::InLevelGain, 3);
    step(2, 1.f / 60.f);
    EXPECT_EQ(Run()._currencyText->text(), "53");
    EXPECT_GT(Scale(Run()._currencyText), 1.2f);

    // A multiplier of 1 hides the label, yet its coins still fly.
    Run().AddAndShowFinalScoreMultiplier(1, 2);
    EXPECT_FALSE(Run()._coinMultiplierContainer->activeSelf());
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[1].steps, 2);
}

TEST_F(InGameScreen, AWonLevelEndsThroughTheTrailPopupOnlyWithTheShopEnabled) {
    struct Case {
        bool shop;
        bool scenePopup;
        bool popupShown;
    };
    // The popup needs both the enabled shop and its link in the scene; if either is absent, the
    // win screen opens at once.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "shop " << c.shop << ", popup in the scene " << c.scenePopup);
        RemoteConfigLoader::ShopConfig.IsEnabled = c.shop;
        Play();
        // Taken before the link is cleared, so the popup can still be asked whether it is shown.
        PopupTrailProgression& popup = *Run()._trailProgression;
        if (!c.scenePopup) Run()._trailProgression = nullptr;
        UI().OpenEndScreen();
        EXPECT_EQ(popup.IsShown(), c.popupShown);
        // The popup comes over the run; the win screen follows when it closes.
        EXPECT_EQ(Screens(), (std::vector<bool>{false, c.popupShown, !c.popupShown, false}));
    }
}

}  // namespace
