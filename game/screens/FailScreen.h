#pragma once

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/UIScreen.h"

#include <array>

/// The screen after the ball hit an obstacle. While a rewarded video is available it offers, under a short
/// countdown, to revive or to skip the level for a video; otherwise, or once the countdown ends, the plain
/// lose panel. Leaving without a video goes through an interstitial.
class FailScreen : public UIScreen {
public:
    /// Seconds the offer lasts.
    int ReviveAvailabilitySeconds = 3;
    /// The offer: revive and skip buttons, the countdown and its own no-thanks button.
    engine::ObjectRef<engine::GameObject> _reviveSkipParent;
    /// The offer's no-thanks button, shown 2.5 s into the offer.
    engine::ObjectRef<engine::GameObject> _reviveSkipNoThankButton;
    /// Countdown ring, filled from 0 to 1 over the offer.
    engine::ObjectRef<engine::Image> _reviveTimingFillImage;
    /// Countdown number.
    engine::ObjectRef<engine::Label> _reviveTimingText;
    /// The plain lose panel.
    engine::ObjectRef<engine::GameObject> _loseParent;
    /// Gates the screen's buttons while a choice is on its way to the SDK; optional.
    engine::ObjectRef<engine::CanvasGroup> _group;
    /// Cards that pop in when shown; optional.
    engine::ObjectRef<engine::Transform> _reviveSkipCard, _loseCard;

    /// Announces the offer, then shows it under its countdown when a video is available, else the lose panel.
    void Show() override;
    /// Stops the countdown and deactivates the screen.
    void Hide() override;
    /// Kills the countdown and its punch without completing them and stops the no-thanks delay.
    void CleanTween();

    /// Revive for a video; a video not watched to its end leaves for the menu.
    void OnRevivePressed();
    /// Skip the level for a video; a video not watched to its end leaves for the menu.
    void OnSkipLevelPressed();
    /// Back to the menu (same level) behind an interstitial.
    void OnBackToMenuPressed();

    /// The handle of the countdown (inactive when none runs).
    const engine::Tween& ReviveTween() const { return _reviveTween; }

private:
    engine::Routine NoThanksAppearDelayed();
    void CountdownStep();
    void ShowLosePanel();
    void BeginChoice();
    void PopIn(engine::ObjectRef<engine::Transform>& card);

    engine::Tween _reviveTween;
    engine::Tween _reviveTextTween;
    engine::Tween _popTween;
    engine::RoutineHandle _reviveNoThanksRoutine;
    double _reviveStartTime = 0.0;
    int _reviveLastNumber = 0;
    std::array<char, 16> _digits{};
};
