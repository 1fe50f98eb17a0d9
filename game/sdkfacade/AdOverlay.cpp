/*
 * Runs an ad as a small state machine: update adds time to `shown`, and the first ending, by time
 * or by close, fills `result`. From then on time stops and taps and closes are refused.
 */
#include "game/sdkfacade/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float forcedCloseAfter = 1.f;
}

AdOverlay::AdOverlay(Kind kind, float duration, float closeDelay, Forced forced)
    : adKind(kind), duration(std::max(duration, 0.f)), closeDelay(std::max(closeDelay, 0.f)), forced(forced) {}

AdOverlay AdOverlay::rewarded(float durationSeconds, Forced forced) {
    return AdOverlay(Kind::Rewarded, durationSeconds, 0.f, forced);
}

AdOverlay AdOverlay::interstitial(float closeDelaySeconds, float durationSeconds) {
    // Capping the delay at the duration lets the button show no later than the ad's own end.
    return AdOverlay(Kind::Interstitial, durationSeconds, std::min(closeDelaySeconds, durationSeconds), Forced::None);
}

void AdOverlay::update(float seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (result || !(seconds > 0)) return;
    shown += seconds;
    // Tested before the normal end: a 30 s video closes at 1 s, a 0.5 s one at 0.5 s.
    if (adKind == Kind::Rewarded && forced == Forced::Closed && shown >= std::min(forcedCloseAfter, duration)) {
        result = Outcome::Closed;  // early by definition, even for a video shorter than a second
        return;
    }
    if (shown >= duration) result = adKind == Kind::Rewarded ? Outcome::Watched : Outcome::Closed;
}

bool AdOverlay::canClose() const {
    if (result) return false;
    if (adKind == Kind::Rewarded) return forced == Forced::None;
    return shown >= closeDelay;
}

bool AdOverlay::close() {
    if (!canClose()) return false;
    result = Outcome::Closed;
    return true;
}

bool AdOverlay::tap() {
    if (result || wasClicked) return false;
    wasClicked = true;
    return true;
}

int AdOverlay::secondsLeft() const {
    if (result) return 0;
    // The length comes from sdk_dev.json and may be any float: beyond int there is no int to convert to.
    const double left = std::ceil(std::max(duration - shown, 0.f));
    // The comparison is in double, which holds the int maximum exactly; 4.2 s left shows 5.
    return left < double(std::numeric_limits<int>::max()) ? static_cast<int>(left) : std::numeric_limits<int>::max();
}

float AdOverlay::secondsUntilClose() const { return std::max(closeDelay - shown, 0.f); }
