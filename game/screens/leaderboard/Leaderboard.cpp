/*
 * Runs the board's showings and ties the layout, sound, vibration and continue layer together.
 * Show starts RunShowing, a task that waits a frame, turns the canvas on, gives the layout the
 * scores and awaits its climb, while the layout's two events drive ticks and the end sound. Stop
 * ends a showing and calls the completion: the task does so itself when animation skip is off,
 * otherwise it is left to Next. One cancellation source guards the showing, the other the delayed
 * continue layer.
 */
#include "game/screens/leaderboard/Leaderboard.h"

#include "engine/core/Log.h"
#include "engine/tween/Rounding.h"
#include "game/screens/leaderboard/LeaderboardConst.h"

using namespace engine;

void Leaderboard::Awake() {
    if (!_audio) _audio = getComponent<LeaderboardAudio>();
    if (!_haptic) _haptic = getComponent<LeaderboardHaptic>();
    if (!_first) _first = this;
}

// Subscribes only if _layout is already set, so whoever builds a board must assign it before the
// component wakes; LeaderboardBuilder does this inside a ConstructionScope.
void Leaderboard::OnEnable() {
    if (LeaderboardLayout* layout = _layout.get()) {
        _progressionSubscription = layout->rankProgressionProcessed.subscribe([this](int i) { OnRankProgression(i); });
        _updatedSubscription = layout->rankUpdated.subscribe([this] { OnRankUpdated(); });
    }
}

void Leaderboard::OnDisable() {
    if (LeaderboardLayout* layout = _layout.get()) {
        layout->rankProgressionProcessed.unsubscribe(_progressionSubscription);
        layout->rankUpdated.unsubscribe(_updatedSubscription);
    }
    _progressionSubscription = _updatedSubscription = 0;
}

void Leaderboard::OnDestroy() {
    // Waiting tasks would otherwise resume on a board that is gone.
    _showCancelSource.cancel();
    _interactionCanvasCancelSource.cancel();
}

void Leaderboard::SetPlayerInfo(const std::string& playerName, SpritePtr playerFlag) {
    if (LeaderboardLayout* layout = _layout.get()) layout->_playerInfo = LeaderboardPlayerInfo{playerFlag, playerName};
}

void Leaderboard::Show(int previousScore, int newScore, std::function<void()> onComplete) {
    if (!_layout) {
        Log::error("Leaderboard: no layout in the scene");
        return;
    }
    // A showing still under way is cancelled before the new one starts. The source is then
    // replaced, as a cancelled one would hand out tokens that are already cancelled.
    _showCancelSource.cancel();
    _showCancelSource = CancellationSource();
    // Dropped at once: the task goes on by itself and is ended through its token.
    (void)RunShowing(this, previousScore, newScore, std::move(onComplete), _showCancelSource.token());
}

void Leaderboard::Show(int previousScore, int newScore, const std::string& playerName, SpritePtr playerFlag,
                       std::function<void()> onComplete) {
    SetPlayerInfo(playerName, std::move(playerFlag));
    Show(previousScore, newScore, std::move(onComplete));
}

// Static, with an ObjectRef instead of this, because the board can be destroyed during the wait;
// the reference is read only afterwards.
Task<> Leaderboard::DelayInteraction(ObjectRef<Leaderboard> self, float seconds, CancellationToken token) {
    // Cancelled by whoever enables the layer early (or by a restart), so it ends without a word.
    co_await delaySeconds(seconds, token);
    if (Leaderboard* board = self.get())
        if (board->_interactionCanvas) board->_interactionCanvas->setActive(true);
}

Task<> Leaderboard::RunShowing(ObjectRef<Leaderboard> self, int previousScore, int newScore,
                               std::function<void()> onComplete, CancellationToken token) {
    co_await delayFrames(1, token);
    Leaderboard* board = self.get();
    if (!board) co_return;
    board->_leaderboardEnded = std::move(onComplete);
    // The builder puts the layout on this very object, so the canvas goes on before the rank logic
    // is looked for.
    if (board->_canvas) board->_canvas->setActive(true);
    LeaderboardLayout* layout = board->_layout.get();
    if (!layout || !layout->RankLogic()) {
        Log::error("Leaderboard: the layout was never created (is its object active?)");
        co_return;
    }
    if (board->_config.allowAnimationSkip) {
        board->_interactionCanvasCancelSource.cancel();
        board->_interactionCanvasCancelSource = CancellationSource();
        (void)DelayInteraction(self, board->_config.delaySkipBtn, board->_interactionCanvasCancelSource.token());
    }
    const int storedRank = layout->RankLogic()->GetPlayerRank();
    if (storedRank > LeaderboardConst::firstRank && storedRank < LeaderboardConst::lastRank) {
        if (board->_audio) board->_audio->PlayRoll(board->_config.rollSFX);
        if (board->_haptic) board->_haptic->VibrateLight();
    }
    layout->Initialize(previousScore, newScore);
    // Ranks between two ticks, as a share of the ranks earned. A share of 0.25 with 10 ranks gives
    // 2.5, rounded to the even 2; with 2 ranks it gives 0.5, rounded to 0, which OnRankProgression
    // takes as no ticks.
    board->_rankVibrationThreshold = roundHalfToEven(static_cast<double>(board->_config.vibrationThreshold) *
                                                     layout->RankLogic()->GetRankEarned(newScore));
    if (board->_haptic) board->_haptic->SetThreshold(board->_rankVibrationThreshold);
    co_await layout->Show();
    board = self.get();
    // A restart cancels this token while the climb is awaited. Without the check the old task
    // would go on to Stop the newer showing.
    if (!board || token.isCancellationRequested()) co_return;
    if (!board->_config.allowAnimationSkip) board->Stop();
}

void Leaderboard::Next() {
    if (!_config.allowAnimationSkip) return;
    if (IsInteractionCanvasVisible())
        Stop();
    else
        ShowInteractionCanvas();
}

void Leaderboard::ShowInteractionCanvas() {
    _interactionCanvasCancelSource.cancel();
    if (_interactionCanvas) _interactionCanvas->setActive(true);
}

// Leaves the canvas on and the completion stored, so Restart can hand it on; a further Stop calls
// it again.
void Leaderboard::Stop() {
    if (LeaderboardLayout* layout = _layout.get()) layout->Hide();
    if (_audio) _audio->Stop();
    if (_leaderboardEnded) {
        // Copied first: the completion may start the next showing, which replaces it.
        std::function<void()> ended = _leaderboardEnded;
        ended();
    }
}

// Ends the current showing without calling the completion, unlike Stop. Both layers go off here,
// and RunShowing turns the canvas on again a frame later.
void Leaderboard::Restart(int previousScore, int newScore) {
    if (LeaderboardLayout* layout = _layout.get()) layout->Hide();
    if (_audio) _audio->Stop();
    _showCancelSource.cancel();
    _interactionCanvasCancelSource.cancel();
    if (_canvas) _canvas->setActive(false);
    if (_interactionCanvas) _interactionCanvas->setActive(false);
    Show(previousScore, newScore, _leaderboardEnded);
}

bool Leaderboard::IsVisible() const { return _canvas && _canvas->activeSelf(); }

bool Leaderboard::IsInteractionCanvasVisible() const { return _interactionCanvas && _interactionCanvas->activeSelf(); }

// This and the two queries below return 0 while there is no layout or its rank logic is not yet
// made.
int Leaderboard::GetRankEarned(int newScore) const {
    return _layout && _layout->RankLogic() ? _layout->RankLogic()->GetRankEarned(newScore) : 0;
}

int Leaderboard::GetNextRank(int previousScore, int newScore) const {
    return _layout && _layout->RankLogic() ? _layout->RankLogic()->GetNextRank(previousScore, newScore) : 0;
}

int Leaderboard::GetNextRankFromStep(int previousScore, int newScore, int rankStep) const {
    return _layout && _layout->RankLogic()
               ? _layout->RankLogic()->GetNextRankFromStep(previousScore, newScore, rankStep)
               : 0;
}

void Leaderboard::OnRankProgression(int i) {
    // The zero test must come before the modulo, which is undefined for 0. A threshold of 2 ticks
    // at 0, 2, 4 and so on.
    if (_haptic && _rankVibrationThreshold != 0 && i % _rankVibrationThreshold == 0) _haptic->VibrateLight();
}

void Leaderboard::OnRankUpdated() {
    if (_audio) _audio->PlayOneShot(_config.endSFXOneShot);
    if (_haptic) _haptic->VibrateLight();
}
