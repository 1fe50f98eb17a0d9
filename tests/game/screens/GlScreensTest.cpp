// The menu, a run and the fail screen drawn over the rendered level with GLES 3 offscreen, written as PNGs
// for a look, with a few pixels checked where each screen puts its main colours.

#include "ScreensFixture.h"

#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/scenes/Autopilot.h"

#include <glm/glm.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using State = GameManager::GameRunState;
using engine::Application;

class GlScreens : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        RemoteConfigLoader::GameplayConfig = {};  // the ball runs at its real speed here
        std::string why;
        if (!Application::offscreenAvailable(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
#if defined(__SANITIZE_ADDRESS__)
        // Mesa keeps driver allocations for the process; they say nothing about our code.
        __lsan_disable();
#endif
#if defined(__SANITIZE_THREAD__)
        // llvmpipe's rasteriser threads race among themselves inside Mesa; one thread keeps the report ours.
        setenv("LP_NUM_THREADS", "0", 0);
#endif
        engine::AppConfig config;
        config.mode = engine::RunMode::Offscreen;
        ASSERT_TRUE(Application::start(config));
        started = true;
    }
    void TearDown() override {
        if (started) Application::shutdown();
#if defined(__SANITIZE_ADDRESS__)
        if (started) __lsan_enable();
#endif
        ScreensTest::TearDown();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Application::runFrame(1.f / 60.f));
    }
    /// Saves the current frame and returns its pixels (rows from the bottom).
    std::vector<std::uint8_t> Shot(const std::string& name) {
        const glm::ivec2 size = Application::drawableSize();
        EXPECT_TRUE(Application::saveScreenshot(name));
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(engine::Graphics::device().readPixels(nullptr, size.x, size.y, rgba));
        return rgba;
    }
    /// The colour at a point of the 1080 x 1920 reference screen, y down from the top.
    static glm::ivec3 At(const std::vector<std::uint8_t>& rgba, glm::vec2 reference) {
        const glm::ivec2 size = Application::drawableSize();
        const int x = static_cast<int>(reference.x / 1080.f * static_cast<float>(size.x));
        const int y = static_cast<int>((1920.f - reference.y) / 1920.f * static_cast<float>(size.y));
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static bool Greenish(glm::ivec3 c) { return c.g > c.r + 60 && c.g > c.b + 30; }
    static bool Purplish(glm::ivec3 c) { return c.b > c.g + 60 && c.r > c.g + 20; }
    static bool White(glm::ivec3 c) { return c.r > 235 && c.g > 235 && c.b > 235; }

    bool started = false;
};

TEST_F(GlScreens, MenuRunAndFailScreenOverTheLevel) {
    engine::Settings::setInt("current_level_index", 6);
    engine::Settings::setInt("currency", 1250);
    LoadGame();
    Frames(40);
    const auto menu = Shot("screens_menu.png");
    EXPECT_TRUE(Greenish(At(menu, {300.f, 1500.f}))) << "the play button";
    EXPECT_TRUE(White(At(menu, {380.f, 1740.f}))) << "the shop button";

    Tap("SettingsButton");
    Frames(30);
    const auto settings = Shot("screens_settings.png");
    EXPECT_TRUE(White(At(settings, {200.f, 960.f}))) << "the settings card";
    Tap("CloseButton");

    Tap("PlayButton");
    ASSERT_EQ(Game().GameState, State::RUNNING);
    engine::GameObject::create("Pilot").addComponent<Autopilot>();
    CurrencyManager::InLevelGain = 3;
    Frames(150);
    ASSERT_EQ(Game().GameState, State::RUNNING);
    ASSERT_GT(Game().ObstaclePassed, 0);
    const auto run = Shot("screens_run.png");
    const glm::ivec3 bar = At(run, {196.f, 335.f});
    EXPECT_GT(bar.r, bar.b + 80) << "the gold start of the progress bar";

    recording->SetRewardedAvailable(true);
    Game().ObstacleHit();
    Frames(90 + 75);  // 1.5 s to the screen, 1.25 s into the offer
    ASSERT_TRUE(UI()._failScreen->_reviveSkipParent->activeSelf());
    const auto fail = Shot("screens_fail.png");
    EXPECT_TRUE(Purplish(At(fail, {290.f, 1040.f}))) << "the revive button";
    EXPECT_TRUE(White(At(fail, {200.f, 560.f}))) << "the card";

    Frames(120);  // the offer has run out
    ASSERT_TRUE(UI()._failScreen->_loseParent->activeSelf());
    const auto lose = Shot("screens_fail_lose.png");
    EXPECT_TRUE(Greenish(At(lose, {260.f, 1150.f}))) << "try again";
}

TEST_F(GlScreens, WinScreenCountsClimbsOffersTheBarAndLeaves) {
    engine::Settings::setInt("current_level_index", 4);
    engine::Settings::setInt("score", 2400);
    RemoteConfigLoader::ShopConfig.IsEnabled = false;
    recording->SetRewardedAvailable(true);
    LoadGame();
    Frames(5);
    Tap("PlayButton");
    ScoreManager::InLevelGain = 25;
    CurrencyManager::InLevelGain = 12;
    Game().PassMultiplier(1, true);
    Frames(170);
    ASSERT_TRUE(recording->CompleteInterstitial());
    Frames(75);  // the level's score is counting
    Shot("screens_win_counts.png");
    WinScreen& win = *UI()._winScreen;
    for (int i = 0; i < 240 && !Named("LeaderboardContinueButton").activeInHierarchy(); ++i) Frames(1);
    Frames(60);
    const auto board = Shot("screens_win_board.png");
    EXPECT_EQ(win._totalScoreText->text(), "145");
    EXPECT_TRUE(Greenish(At(board, {540.f, 1130.f}))) << "the board's continue control";
    Tap("LeaderboardContinueButton");
    for (int i = 0; i < 240 && !Named("WinNoThanksButton").activeInHierarchy(); ++i) Frames(1);
    const auto bar = Shot("screens_win_bar.png");
    EXPECT_TRUE(Purplish(At(bar, {300.f, 1520.f}))) << "the bar's video button";
    Tap("MultiplierButton");
    ASSERT_TRUE(recording->CompleteRewardedVideo(true));
    Frames(40);
    Tap("LeaderboardContinueButton");
    for (int i = 0; i < 120 && !Named("WinContinueButton").activeInHierarchy(); ++i) Frames(1);
    Frames(20);
    const auto end = Shot("screens_win_continue.png");
    EXPECT_TRUE(Greenish(At(end, {300.f, 1685.f}))) << "continue";
}

TEST_F(GlScreens, TrailPopupOfferAfterAWonLevel) {
    // The fifth step of Trail Rainbow: the fill completes and the trail is offered.
    engine::Settings::setInt("current_level_index", 6);
    engine::Settings::setInt(PopupTrailProgression::UnlockTrailPrefixKey, 101);
    engine::Settings::setInt(PopupTrailProgression::PreviousLevelKey, 4);
    recording->SetRewardedAvailable(true);
    LoadGame();
    Frames(30);
    Tap("PlayButton");
    engine::GameObject::create("Pilot").addComponent<Autopilot>();
    Frames(120);
    ASSERT_EQ(Game().GameState, State::RUNNING);
    Game().PassMultiplier(2, true);
    for (int i = 0; i < 300 && recording->PendingInterstitials() == 0; ++i) Frames(1);
    ASSERT_TRUE(recording->CompleteInterstitial());
    PopupTrailProgression& popup = *UI()._gameScreen->_trailProgression;
    ASSERT_TRUE(popup.IsShown());
    Frames(30);  // before the fill: the step's first four fifths in colour, the rest in black
    Shot("screens_trail_popup_fill.png");
    Frames(75 + 160);  // the rest of the fill, then the lose-it button's wait and its pop
    ASSERT_TRUE(popup._loseItBtn->gameObject().activeSelf());
    const auto offer = Shot("screens_trail_popup.png");
    EXPECT_TRUE(Purplish(At(offer, {300.f, 1580.f}))) << "the get-it button";
    EXPECT_TRUE(White(At(offer, {180.f, 1100.f}))) << "the card";
}

}  // namespace
