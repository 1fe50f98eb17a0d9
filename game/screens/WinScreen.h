#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/screens/GamifiedRvMultiplier.h"
#include "game/screens/UIScreen.h"
#include "game/screens/leaderboard/Leaderboard.h"

#include <array>

/// The screen that closes a won level: it counts up the level's score, the score of its coins and their
/// total, shows the climb on the leaderboard, then offers the rewarded-video multiplier bar, whose bonus is
/// shown as a second climb. The player leaves through the no-thanks button (2 s after the bar, while no
/// bonus is won) or the continue button (after the bonus); both bank the level and go on to the next one.
class WinScreen : public UIScreen {
public:
    /// The rewarded-video multiplier bar.
    engine::ObjectRef<GamifiedRvMultiplier> _multiplierRV;
    /// The leaderboard panel.
    engine::ObjectRef<Leaderboard> _leaderboard;
    /// The level's score, the score of its coins, and their sum; each counts up to its figure.
    engine::ObjectRef<engine::Label> _levelScoreText;
    engine::ObjectRef<engine::Label> _gemToScoreText;
    engine::ObjectRef<engine::Label> _totalScoreText;
    /// Shown at the very end, once a bonus has been won and shown.
    engine::ObjectRef<engine::GameObject> _continueButtonEnd;
    /// Leaves without a bonus; shown 2 s after the bar.
    engine::ObjectRef<engine::GameObject> _noThanksButton;
    /// Cards that pop in when they appear (the counts, the board, the bar); optional look.
    engine::ObjectRef<engine::Transform> _countsCard;

    /// The running open sequence and the running delay of the no-thanks button.
    engine::RoutineHandle _openRoutine;
    engine::RoutineHandle _noThanksButtonRoutine;

    /// Seconds from the bar's appearance to the no-thanks button's.
    static constexpr float NoThanksDelaySeconds = 2.f;

    /// Activates the screen, names the player "You" on the board and (re)starts the open sequence.
    void Show() override;
    /// Stops the no-thanks delay and the open sequence, then deactivates the screen; harmless when hidden.
    void Hide() override;
    /// Hides the no-thanks button and shows it again after NoThanksDelaySeconds.
    void ShowNoThanksButtonDelayed();
    /// Stops that delay and hides the no-thanks button.
    void HideAndStopNoThanksButton();
    /// The no-thanks button: back to the menu without a bonus (once per showing).
    void OnNoMultiplierRVPressed();
    /// The continue button: back to the menu with the bonus (once per showing).
    void OnContinuePressed();

    /// Which step of the open sequence runs (1..11; 0 before the first showing). For tools and tests.
    int OpenStep() const { return _step; }

private:
    engine::Routine OpenSequence();
    engine::Routine ShowDelayed(float seconds);
    /// Counts `label` from 0 to `to` over 0.5 s after `delay`, showing the ceiling of the tweened value.
    engine::Tween Count(engine::Label& label, int to, float delay);
    void Write(engine::Label& label, int value);
    void PopIn(engine::Transform* card);
    void LeaveForTheMenu();
    void StopListeningToTheBar();

    engine::Tween _countTween;
    engine::Tween _popTween;
    float _counted = 0.f;
    bool _leaderboardDone = false;
    bool _leaving = false;
    int _step = 0;
    engine::SubscriptionId _rvWatchedSubscription = 0;
    std::array<char, 16> _digits{};
};
