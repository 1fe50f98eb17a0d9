#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/leaderboard/LeaderboardData.h"
#include "game/screens/leaderboard/LeaderboardLayoutAnimation.h"
#include "game/screens/leaderboard/LeaderboardLayoutUI.h"
#include "game/screens/leaderboard/LeaderboardRankLogic.h"

#include <memory>
#include <optional>

/// The board's rows, rank logic and climb. Built when the component is created.
class LeaderboardLayout : public engine::Component {
public:
    /// The rectangle holding the rows (scene data).
    engine::ObjectRef<engine::RectTransform> _slotParent;
    LeaderboardData _leaderboardData;
    LeaderboardRankData _leaderboardRankData;
    LeaderboardAnimationData _leaderboardAnimationData;
    std::optional<LeaderboardPlayerInfo> _playerInfo;
    /// Whether a climb is running.
    bool IsAnimating = false;
    /// Raised with the step index at each scroll step of the climb.
    engine::Event<int> rankProgressionProcessed;
    /// Raised when the new rank is shown.
    engine::Event<> rankUpdated;

    /// Sets up the rank logic and the rows for a showing from `previousScore` to `newScore`; a climb
    /// still running is ended first, so this showing starts from the rank that one reached.
    void Initialize(int previousScore, int newScore);
    /// Sends "show_leaderboard", runs the climb and stores the reached rank, also when the climb is
    /// cancelled (the task then ends cancelled).
    engine::Task<> Show();
    /// Ends a running climb at once (rows at the new rank, the rank stored) and sends "hide_leaderboard".
    void Hide();

    /// The rank logic and rows (null before the component is created).
    LeaderboardRankLogic* RankLogic() const { return _rankLogic.get(); }
    LeaderboardLayoutUI* LayoutUI() const { return _layoutUI.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Task<> RunShowing(engine::ObjectRef<LeaderboardLayout> self, int showing,
                                     engine::CancellationToken token);
    void EndClimb();

    std::unique_ptr<LeaderboardRankLogic> _rankLogic;
    std::unique_ptr<LeaderboardLayoutUI> _layoutUI;
    std::unique_ptr<LeaderboardLayoutAnimation> _layoutAnimation;
    engine::CancellationSource _animationCancelSource;
    /// Counts the showings, so that a climb unwinding late knows whether a newer one has begun.
    int _showings = 0;
    /// The ranks the showing on screen was announced with, until its hide is announced (one hide per show).
    struct Announced {
        int previousRank = 0;
        int newRank = 0;
    };
    std::optional<Announced> _announced;
};
