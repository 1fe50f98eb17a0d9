/*
 * Fails a level on purpose and follows the fail screen from the revive offer through its countdown
 * to the lose panel. The helper loads, plays and hits an obstacle, then steps frames until the
 * screen opens, and the tests tap from there. A recording SDK holds every ad open until a test
 * completes it, so a tap and its outcome can be checked apart. The outcome either resumes the run
 * with its gains or reports a lost game and reloads the scene into the menu.
 */
#include "ScreensFixture.h"

#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/world/SoundManager.h"

#include <string>

namespace {

using State = GameManager::GameRunState;
using engine::Settings;

// Twenty frames make one second, so 30 frames are 1.5 s in the counts below.
constexpr float kFrame = 0.05f;

class FailScreens : public ScreensTest {
protected:
    static FailScreen& Fail() { return *UI()._failScreen; }
    /// Plays level `level`, hits an obstacle and runs frames until the fail screen has opened.
    void HitAndWaitForTheFailScreen(bool videoAvailable, int level = 6) {
        Settings::setInt("current_level_index", level);
        // Availability decides between the offer and the lose panel, so it is set before the level
        // can fail.
        recording->SetRewardedAvailable(videoAvailable);
        LoadGame();
        Tap("PlayButton");
        // Non-zero gains tell a revived run, which keeps them, from a reload, which clears them.
        ScoreManager::InLevelGain = 5;
        CurrencyManager::InLevelGain = 2;
        Game().ObstacleHit();
        // The screen opens some frames after the hit. The cap of 40 frames (2 s) ends the wait if
        // it stays closed, and the assertion below reports that.
        for (int i = 0; i < 40 && !Fail().gameObject().activeSelf(); ++i) step(1, kFrame);
        ASSERT_TRUE(Fail().gameObject().activeSelf());
    }
    static bool OfferShown() { return Fail()._reviveSkipParent->activeSelf(); }
    static bool LoseShown() { return Fail()._loseParent->activeSelf(); }
    static std::string Countdown() { return Fail()._reviveTimingText->text(); }
    /// Runs the frames of the SDK's answer and the reload it may cause.
    static void Settle() { step(2, kFrame); }
};

TEST_F(FailScreens, WithoutAVideoOnlyTheLosePanelShowsYetTheOfferIsAnnounced) {
    HitAndWaitForTheFailScreen(false);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(LoseShown());
    EXPECT_EQ(Announced(), (std::vector<std::string>{"Revive or Skip"}));
    EXPECT_FALSE(Fail().ReviveTween().isActive());
}

TEST_F(FailScreens, TheCountdownReadsThreeTwoOneThenGivesWayToTheLosePanel) {
    HitAndWaitForTheFailScreen(true);
    EXPECT_EQ(Announced(), (std::vector<std::string>{"Revive or Skip"}));
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(LoseShown());
    EXPECT_EQ(Countdown(), "3");
    EXPECT_FLOAT_EQ(Fail()._reviveTimingFillImage->fillAmount(), 0.f);
    struct Mark {
        int frames;  // after the screen opened, kFrame each
        const char* number;
        bool noThanks;
        float fill;  // OutQuad over 3 s; negative: not checked
    };
    // Marks count from the opening, while `step` takes a difference: going from mark 1 to mark 19
    // runs 18 frames.
    int at = 0;
    // Pairs of marks sit either side of a change: 19 and 21 around 1 s for the number, 49 and 51
    // around 2.5 s for the no-thanks button. At frame 30 half of the 3 s has passed, and OutQuad
    // gives 1 - 0.5 * 0.5 = 0.75.
    for (const Mark m : {Mark{1, "3", false, -1.f}, Mark{19, "3", false, -1.f}, Mark{21, "2", false, -1.f},
                         Mark{30, "2", false, 0.75f}, Mark{41, "1", false, -1.f}, Mark{49, "1", false, -1.f},
                         Mark{51, "1", true, -1.f}}) {
        step(m.frames - at, kFrame);
        at = m.frames;
        SCOPED_TRACE(at);
        EXPECT_TRUE(OfferShown());
        EXPECT_EQ(Countdown(), m.number);
        EXPECT_EQ(Fail()._reviveSkipNoThankButton->activeSelf(), m.noThanks);
        if (m.fill >= 0.f) {
            EXPECT_NEAR(Fail()._reviveTimingFillImage->fillAmount(), m.fill, 1e-3f);
        }
    }
    // Frame 61 is 3.05 s, just past the end of the countdown.
    step(61 - at, kFrame);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(LoseShown());
    EXPECT_FALSE(Fail().ReviveTween().isActive());
}

TEST_F(FailScreens, EachNewNumberPunches) {
    HitAndWaitForTheFailScreen(true);
    const auto scale = [] { return Fail()._reviveTimingText->transform().localScale().x; };
    step(2, kFrame);
    EXPECT_GT(scale(), 1.01f) << "the first number punches too";
    // Now at 0.9 s: the first punch has ended and the next number has not arrived.
    step(16, kFrame);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    step(4, kFrame);  // "2" arrived at 1.05 s
    EXPECT_GT(scale(), 1.01f);
}

TEST_F(FailScreens, EveryChoiceLeadsIntoTheFlowController) {
    // Watched and Closed both end a rewarded video, but only Watched earns its reward;
    // Interstitial carries none.
    enum class Answer { Watched, Closed, Interstitial };
    struct Case {
        const char* name;
        bool video;
        const char* button;
        int framesBeforeTap;
        const char* shows;  // the SDK call the tap makes, with its placement
        Answer answer;
        bool revived;
        int storedLevel;  // after the reload
    };
    // The no-thanks row waits 52 frames (2.6 s), after its button appears and before the offer
    // closes at 3 s. Only a watched skip moves the stored level, from 6 to 7.
    for (const Case c :
         {Case{"revive watched", true, "ReviveButton", 10, "RV_Revive", Answer::Watched, true, 6},
          Case{"revive closed", true, "ReviveButton", 10, "RV_Revive", Answer::Closed, false, 6},
          Case{"skip watched", true, "SkipLevelButton", 10, "RV_SkipLevel", Answer::Watched, false, 7},
          Case{"skip closed", true, "SkipLevelButton", 10, "RV_SkipLevel", Answer::Closed, false, 6},
          Case{"no thanks", true, "NoThanksButton", 52, "FS_FailLevel", Answer::Interstitial, false, 6},
          Case{"lose panel", false, "BackToMenuButton", 10, "FS_FailLevel", Answer::Interstitial, false, 6}}) {
        SCOPED_TRACE(c.name);
        HitAndWaitForTheFailScreen(c.video);
        step(c.framesBeforeTap, kFrame);
        // The checks compare against counts taken before the tap, so calls recorded by earlier
        // cases do not disturb them.
        const std::size_t finishedBefore = Calls("OnGameFinished").size();
        const int soundsBefore = SoundManager::Instance()->soundButton.simultaneousPlayCount;
        Tap(c.button);
        const bool rewarded = c.answer != Answer::Interstitial;
        const auto shown = Calls(rewarded ? "ShowRewardedVideo" : "ShowInterstitial");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().arguments[rewarded ? "rewardedType" : "interstitialType"], c.shows);
        if (!rewarded) {
            EXPECT_EQ(shown.back().arguments["ignoreConditions"], false);
        }
        EXPECT_EQ(SoundManager::Instance()->soundButton.simultaneousPlayCount, soundsBefore + 1) << "the button sound";

        // The countdown is frozen while the SDK works: the panel stays as it was.
        const std::string frozen = Countdown();
        const bool offerBefore = OfferShown();
        // 80 frames are 4 s, longer than the whole countdown, so a running one would have changed
        // the number or closed the offer.
        step(80, kFrame);
        EXPECT_EQ(Countdown(), frozen);
        EXPECT_EQ(OfferShown(), offerBefore);
        EXPECT_EQ(Calls("OnGameFinished").size(), finishedBefore);

        if (rewarded)
            ASSERT_TRUE(recording->CompleteRewardedVideo(c.answer == Answer::Watched));
        else
            ASSERT_TRUE(recording->CompleteInterstitial());
        // No frame is stepped between the SDK's answer and these checks, so the flow has to react
        // within the completion call itself.
        if (c.revived) {
            EXPECT_EQ(Game().GameState, State::RUNNING);
            // The second flag is the game screen, the one screen left showing when the run
            // resumes.
            EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false}));
            EXPECT_EQ(ScoreManager::InLevelGain, 5) << "the run goes on with its gains";
            EXPECT_EQ(Calls("OnGameFinished").size(), finishedBefore);
            continue;
        }
        // A skipped level is also reported as a game not completed, even though the stored level
        // moves on.
        ASSERT_EQ(Calls("OnGameFinished").size(), finishedBefore + 1);
        EXPECT_EQ(Calls("OnGameFinished").back().arguments["levelComplete"], false);
        EXPECT_EQ(Settings::getInt("current_level_index"), c.storedLevel);
        EXPECT_EQ(ScoreManager::InLevelGain, 0);
        EXPECT_EQ(CurrencyManager::InLevelGain, 0);
        // The gains are already cleared above, but the reload needs frames before the new scene's
        // menu state can be read.
        Settle();
        EXPECT_EQ(Game().GameState, State::MENU) << "a fresh scene";
    }
}

TEST_F(FailScreens, OneChoicePerShowing) {
    HitAndWaitForTheFailScreen(true);
    Tap("ReviveButton");
    // The first tap has used up the choice, so neither the other button nor a repeat reaches the
    // SDK.
    Tap("SkipLevelButton");
    Tap("ReviveButton");
    EXPECT_EQ(Calls("ShowRewardedVideo").size(), 1u);
    ASSERT_TRUE(recording->CompleteRewardedVideo(true));

    // The next fail of the same run makes the same offer, and takes a choice again.
    Game().ObstacleHit();
    for (int i = 0; i < 40 && !Fail().gameObject().activeSelf(); ++i) step(1, kFrame);
    ASSERT_TRUE(OfferShown());
    EXPECT_EQ(Announced().size(), 2u);
    Tap("SkipLevelButton");
    EXPECT_EQ(Calls("ShowRewardedVideo").size(), 2u);
    ASSERT_TRUE(recording->CompleteRewardedVideo(false));
    // A closed video ends the run, and these frames let the reload finish inside the test.
    Settle();
}

TEST_F(FailScreens, LeavingDuringTheOfferStopsItWithoutTheLosePanel) {
    HitAndWaitForTheFailScreen(true);
    step(10, kFrame);
    // Leaves at 0.5 s, while the countdown still reads 3.
    UI().OpenGameScreen();
    EXPECT_FALSE(Fail().gameObject().activeSelf());
    EXPECT_FALSE(Fail().ReviveTween().isActive());
    // Runs past the 3 s mark, where a surviving countdown would have lowered the number, shown the
    // no-thanks button and opened the lose panel.
    step(80, kFrame);
    EXPECT_FALSE(LoseShown());
    EXPECT_FALSE(Fail()._reviveSkipNoThankButton->activeSelf());
    EXPECT_EQ(Countdown(), "3");
}

}  // namespace
