/*
 * Plays short scripts against AdOverlay, the object that times an ad, and checks after each step
 * what it would show the player. Each script gets an overlay from one of the factories and runs
 * its steps in order on that one object, so elapsed time and outcome carry over between steps.
 * Within a step time moves first, then the tap, then the press of close, and the close button,
 * countdown and outcome are compared last.
 */
#include "game/sdkfacade/AdOverlay.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

using Outcome = AdOverlay::Outcome;

// One step of a script: advance time, then maybe tap and press close; then what the overlay must show.
struct Step {
    float seconds;
    bool pressClose = false;
    bool tap = false;
    // Compared only when pressClose is set; likewise tapIsClick counts only when tap is set.
    bool closeAccepted = false;
    bool tapIsClick = false;
    bool canClose = false;
    int secondsLeft = 0;
    std::optional<Outcome> outcome;
};

struct Script {
    const char* name;
    AdOverlay overlay;
    std::vector<Step> steps;
};

}  // namespace

TEST(AdOverlayScript, CountdownCloseButtonTapsAndOutcome) {
    // Times are increments, not positions: 0.5, 1.0 and 1.5 add up to a full 3 s ad. The countdown
    // rounds up, so 2.5 s left shows 3 and 1.5 s left shows 2, and it drops to 0 once there is an
    // outcome. An outcome is final: later time, taps and presses leave it as it was.
    const std::vector<Script> scripts = {
        {"rewarded watched to the end",
         AdOverlay::rewarded(3.f, AdOverlay::Forced::None),
         {{0.5f, false, true, false, true, true, 3, std::nullopt},
          {1.0f, false, true, false, false, true, 2, std::nullopt},
          {1.5f, false, false, false, false, false, 0, Outcome::Watched}}},
        {"rewarded closed early",
         AdOverlay::rewarded(3.f, AdOverlay::Forced::None),
         {{1.2f, true, false, true, false, false, 0, Outcome::Closed},
          {5.f, true, true, false, false, false, 0, Outcome::Closed}}},
        {"forced watched hides close",
         AdOverlay::rewarded(2.f, AdOverlay::Forced::Watched),
         {{1.f, true, false, false, false, false, 1, std::nullopt},
          {1.f, false, false, false, false, false, 0, Outcome::Watched}}},
        {"forced closed ends early by itself",
         AdOverlay::rewarded(5.f, AdOverlay::Forced::Closed),
         {{0.5f, false, false, false, false, false, 5, std::nullopt},
          {0.5f, false, false, false, false, false, 0, Outcome::Closed}}},
        {"forced closed on a video shorter than a second",
         AdOverlay::rewarded(0.5f, AdOverlay::Forced::Closed),
         {{0.6f, false, false, false, false, false, 0, Outcome::Closed}}},
        {"interstitial close shows after its delay",
         AdOverlay::interstitial(1.f, 4.f),
         {{0.5f, true, true, false, true, false, 4, std::nullopt},
          {0.5f, false, false, false, false, true, 3, std::nullopt},
          {0.1f, true, false, true, false, false, 0, Outcome::Closed}}},
        {"interstitial closes itself",
         AdOverlay::interstitial(1.f, 2.f),
         {{2.5f, false, false, false, false, false, 0, Outcome::Closed}}},
        {"a length beyond whole seconds counts down from the largest",
         AdOverlay::rewarded(3e38f, AdOverlay::Forced::None),
         {{1.f, false, false, false, false, true, std::numeric_limits<int>::max(), std::nullopt}}},
        {"negative or zero time changes nothing",
         AdOverlay::rewarded(1.f, AdOverlay::Forced::None),
         {{-3.f, false, false, false, false, true, 1, std::nullopt},
          {0.f, false, false, false, false, true, 1, std::nullopt}}},
    };
    // Taken by value because update, tap and close change the overlay while the list is const.
    for (auto script : scripts) {
        SCOPED_TRACE(script.name);
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = script.steps[i];
            script.overlay.update(s.seconds);
            if (s.tap) {
                EXPECT_EQ(script.overlay.tap(), s.tapIsClick);
            }
            if (s.pressClose) {
                EXPECT_EQ(script.overlay.close(), s.closeAccepted);
            }
            EXPECT_EQ(script.overlay.canClose(), s.canClose);
            EXPECT_EQ(script.overlay.secondsLeft(), s.secondsLeft);
            EXPECT_EQ(script.overlay.outcome(), s.outcome);
        }
    }
}
