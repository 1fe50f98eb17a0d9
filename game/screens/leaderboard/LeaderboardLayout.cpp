#include "game/screens/leaderboard/LeaderboardLayout.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/screens/leaderboard/LeaderboardConst.h"
#include "game/sdkfacade/GravletCustomEvents.h"

using namespace engine;

void LeaderboardLayout::Awake() {
    _rankLogic = std::make_unique<LeaderboardRankLogic>(_leaderboardRankData);
    if (!_slotParent) {
        Log::error("LeaderboardLayout: no row parent in the scene");
        return;
    }
    _layoutUI = std::make_unique<LeaderboardLayoutUI>(*_slotParent, _leaderboardData, *_rankLogic);
    _layoutAnimation = std::make_unique<LeaderboardLayoutAnimation>(*_layoutUI, _leaderboardAnimationData,
                                                                    _leaderboardData.spacing, transform());
    _layoutAnimation->rankProgressionProcessed.subscribe([this](int i) { rankProgressionProcessed.raise(i); });
    _layoutAnimation->rankUpdated.subscribe([this] { rankUpdated.raise(); });
}

void LeaderboardLayout::OnDestroy() {
    // A climb waiting for a later frame must end before touching rows that are gone.
    _animationCancelSource.cancel();
}

void LeaderboardLayout::Initialize(int previousScore, int newScore) {
    // Otherwise the running climb would store its rank only after this showing has read the stored one.
    EndClimb();
    _rankLogic->Initialize(previousScore, newScore);
    if (!_layoutUI) return;
    _layoutUI->ResetSlots();
    _layoutUI->Fill(_playerInfo);
}

Task<> LeaderboardLayout::Show() {
    GravletCustomEvents::ShowLeaderboard(_rankLogic->PreviousRank, _rankLogic->NewRank);
    _announced = Announced{_rankLogic->PreviousRank, _rankLogic->NewRank};
    IsAnimating = true;
    // A climb still running from an earlier showing would move the same rows.
    _animationCancelSource.cancel();
    _animationCancelSource = CancellationSource();
    return RunShowing(this, ++_showings, _animationCancelSource.token());
}

Task<> LeaderboardLayout::RunShowing(ObjectRef<LeaderboardLayout> self, int showing, CancellationToken token) {
    // Kept here so that the reached rank is stored even when the board is gone by the time the
    // cancelled climb unwinds.
    const int reached = self->_rankLogic->NewRank;
    bool cancelled = false;
    try {
        if (self->_layoutAnimation)
            co_await self->_layoutAnimation->Run(token);
        else
            co_await delayFrames(1, token);
    } catch (const TaskCancelled&) {
        cancelled = true;
    }
    // A climb ended by EndClimb has stored its rank already, and a newer showing may be running.
    LeaderboardLayout* layout = self.get();
    if (!layout) {
        Settings::setInt(LeaderboardConst::playerRankLeaderboardKey, reached);
    } else if (layout->_showings == showing && layout->IsAnimating) {
        Settings::setInt(LeaderboardConst::playerRankLeaderboardKey, reached);
        layout->IsAnimating = false;
    }
    if (cancelled) throw TaskCancelled{};
}

void LeaderboardLayout::EndClimb() {
    if (!IsAnimating) return;
    _animationCancelSource.cancel();
    // The climb's task unwinds only on its next frame; the board shows where it ended from now on.
    if (_layoutAnimation) _layoutAnimation->Finish();
    _rankLogic->SaveNewRank();
    IsAnimating = false;
}

void LeaderboardLayout::Hide() {
    EndClimb();
    _animationCancelSource.cancel();
    // Hidden from several paths (the player's continue, the screen closing, a new showing): announced once, with
    // the showing's own ranks.
    if (!_announced) return;
    GravletCustomEvents::HideLeaderboard(_announced->previousRank, _announced->newRank);
    _announced.reset();
}
