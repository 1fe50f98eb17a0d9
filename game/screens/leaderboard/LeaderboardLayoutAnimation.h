#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/screens/leaderboard/LeaderboardData.h"
#include "game/screens/leaderboard/LeaderboardLayoutUI.h"

#include <memory>
#include <vector>

/// The climb of one showing: the player's row grows, the other rows scroll past it (fast first, slowing
/// down) while the player's score counts up, then the rows make room at the new rank.
class LeaderboardLayoutAnimation {
public:
    static constexpr int _firstPlaceDurationMs = 1500;
    static constexpr int _delayBetweenAnimPhaseMs = 300;
    static constexpr float _rankStepPower = 1.3f;

    /// Raised with the step index at each scroll step.
    engine::Event<int> rankProgressionProcessed;
    /// Raised when the new rank is shown.
    engine::Event<> rankUpdated;

    LeaderboardLayoutAnimation(LeaderboardLayoutUI& layoutUI, const LeaderboardAnimationData& animationData,
                               float margin, engine::Transform& layoutTransform);

    /// Runs the climb; a cancelled token ends it at the next frame (TaskCancelled).
    engine::Task<> Run(engine::CancellationToken token);
    /// Ends the climb where it stands, for a climb cut short: the rows stop and stand around the
    /// player's row at the new rank, which shows it with the new score at its normal size.
    void Finish();

    /// Seconds the scroll step `i` of `rankStep` is given when `spent` of `total` seconds are used.
    static float StepTime(float total, float spent, int rankStep, int i);
    /// The score the player's row shows at scroll step `i` of `rankStep`.
    static int ScoreAtStep(int previousScore, int newScore, int rankStep, int i);

private:
    engine::Task<> ScalePlayer(float to, float seconds, engine::CancellationToken token);
    engine::Task<> Scroll(engine::CancellationToken token);
    engine::Task<> CountScore(float seconds, engine::CancellationToken token);
    void ShowNewRank();

    LeaderboardLayoutUI* _layoutUI;
    const LeaderboardAnimationData* _leaderboardAnimationData;
    float _margin;
    engine::ObjectRef<engine::Transform> _layoutTransform;
    /// The rows' moves of the latest scroll, so that Finish can stop them; the scroll owns the list with
    /// it, as its frame may unwind after this object is gone.
    std::shared_ptr<std::vector<engine::Tween>> _moves;
};
