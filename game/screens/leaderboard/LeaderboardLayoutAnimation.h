#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "game/screens/leaderboard/LeaderboardData.h"
#include "game/screens/leaderboard/LeaderboardLayoutUI.h"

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

    /// Seconds the scroll step `i` of `rankStep` is given when `spent` of `total` seconds are used.
    static float StepTime(float total, float spent, int rankStep, int i);
    /// The score the player's row shows at scroll step `i` of `rankStep`.
    static int ScoreAtStep(int previousScore, int newScore, int rankStep, int i);

private:
    engine::Task<> ScalePlayer(float to, float seconds, engine::CancellationToken token);
    engine::Task<> Scroll(engine::CancellationToken token);
    void MakeRoomAtNewRank();

    LeaderboardLayoutUI* _layoutUI;
    const LeaderboardAnimationData* _leaderboardAnimationData;
    float _margin;
    engine::ObjectRef<engine::Transform> _layoutTransform;
};
