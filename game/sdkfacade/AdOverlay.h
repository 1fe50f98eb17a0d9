#pragma once

#include <optional>

/// The state of one full-screen development ad on screen: countdown, when the close button shows, taps and
/// how it ended. Pure logic, stepped by the backend with real seconds; the debug menu only draws it.
class AdOverlay {
public:
    enum class Kind { Rewarded, Interstitial };
    /// How a rewarded video is steered for QA and automation.
    enum class Forced {
        None,     ///< the tester decides: close early, or let it run to the end
        Watched,  ///< runs to the end; the close button is hidden
        Closed,   ///< closes itself early, after at most one second
    };
    /// How the ad ended.
    enum class Outcome { Watched, Closed };

    /// A rewarded video of `durationSeconds`; the close button shows from the start and closing before the end
    /// counts as closed early.
    static AdOverlay rewarded(float durationSeconds, Forced forced);
    /// An interstitial that can be closed after `closeDelaySeconds` and closes itself after `durationSeconds`.
    static AdOverlay interstitial(float closeDelaySeconds, float durationSeconds);

    /// Advances by `seconds`; may end the ad (a rewarded video watched to the end, an interstitial timed out).
    void update(float seconds);
    /// The tester pressed close; ignored (false) while the close button is hidden or once ended.
    bool close();
    /// The tester tapped the ad; true for the first tap only (the click), false later or once ended.
    bool tap();

    Kind kind() const { return adKind; }
    /// Whether the close button is shown now.
    bool canClose() const;
    /// Whole seconds shown on the countdown (rounded up), 0 at the end.
    int secondsLeft() const;
    /// Seconds the ad has been on screen.
    float elapsed() const { return shown; }
    /// Seconds until the close button shows (0 when shown).
    float secondsUntilClose() const;
    /// Whether the ad has been tapped.
    bool clicked() const { return wasClicked; }
    /// How it ended, once it has.
    std::optional<Outcome> outcome() const { return result; }

private:
    AdOverlay(Kind kind, float duration, float closeDelay, Forced forced);

    Kind adKind;
    float duration;
    float closeDelay;
    Forced forced;
    float shown = 0;
    bool wasClicked = false;
    std::optional<Outcome> result;
};
