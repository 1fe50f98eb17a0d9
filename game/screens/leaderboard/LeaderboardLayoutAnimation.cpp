/*
 * Plays the climb as a chain of coroutines: Run enlarges the player's row, Scroll moves the other
 * rows past it while the score counts up, MakeRoom opens the place at the new rank, and the row
 * shrinks back before ShowNewRank writes rank, colours and medal. The player's row is not among
 * the scrolled _slots, so its climb is only apparent. Run needs rows already filled for this
 * showing, because it reads the starting rank from the player's row. Finish reaches the end state
 * without waiting, at the ends of the ranking or when a climb is cut short.
 */
#include "game/screens/leaderboard/LeaderboardLayoutAnimation.h"

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Rounding.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/leaderboard/LeaderboardConst.h"
#include "game/world/HapticManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Shapes the counted score only; the rows move linearly and slow down through StepTime.
constexpr Ease kEaseType = Ease::OutQuad;  // "EaseOutQuad"

void throwIfCancelled(const CancellationToken& token) {
    if (token.isCancellationRequested()) throw TaskCancelled{};
}

// The score shown when `progress` of the climb is done, eased, to the nearest whole number.
int scoreAt(int previousScore, int newScore, float progress) {
    const float e = evaluateEase(kEaseType, std::clamp(progress, 0.f, 1.f));
    // The difference is taken in double, so scores far apart cannot overflow int. From 100 to 200
    // at half the progress the ease gives 0.75, hence 175.
    return roundHalfToEven(static_cast<double>(previousScore) + (static_cast<double>(newScore) - previousScore) * e);
}
}  // namespace

// The layout and timing data are kept by pointer and must outlive this object, while the margin is
// copied.
LeaderboardLayoutAnimation::LeaderboardLayoutAnimation(LeaderboardLayoutUI& layoutUI,
                                                       const LeaderboardAnimationData& animationData, float margin,
                                                       Transform& layoutTransform)
    : _layoutUI(&layoutUI),
      _leaderboardAnimationData(&animationData),
      _margin(margin),
      _layoutTransform(layoutTransform) {}

float LeaderboardLayoutAnimation::StepTime(float total, float spent, int rankStep, int i) {
    // A climb of no rank still takes its one step; a base of at least 1 keeps the power finite.
    const float left = static_cast<float>(std::max(1, rankStep - i));
    // With a power above 1 an early step gets less than an even share of the time left: 10 ranks
    // in 4 s start with about 0.2 s, and the last step, where left is 1, gets all that remains.
    return std::max(0.f, total - spent) / std::pow(left, _rankStepPower);
}

int LeaderboardLayoutAnimation::ScoreAtStep(int previousScore, int newScore, int rankStep, int i) {
    // Zero steps count as complete, which avoids dividing by zero and yields the new score.
    return scoreAt(previousScore, newScore, rankStep > 0 ? static_cast<float>(i) / static_cast<float>(rankStep) : 1.f);
}

Task<> LeaderboardLayoutAnimation::ScalePlayer(float to, float seconds, CancellationToken token) {
    LeaderboardPlayerSlot* player = _layoutUI->PlayerSlot.get();
    if (!player) co_return;
    ObjectRef<Transform> row(player->transform());
    const glm::vec3 from = row->localScale();
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await delayFrames(1, token);
        // The row may be destroyed during the wait, so the reference is tested again before each
        // use.
        if (!row) co_return;
        elapsed += Time::deltaTime();
        row->setLocalScale(glm::mix(from, glm::vec3(to), std::min(1.f, elapsed / seconds)));
    }
    // Sets the exact target, also when seconds is zero and the loop never ran.
    row->setLocalScale(glm::vec3(to));
}

Task<> LeaderboardLayoutAnimation::CountScore(float seconds, CancellationToken token) {
    const LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    ObjectRef<LeaderboardPlayerSlot> player = _layoutUI->PlayerSlot;
    float elapsed = 0.f;
    while (elapsed < seconds) {
        // The loop stops short of full progress, so the caller writes the final score itself.
        if (LeaderboardPlayerSlot* row = player.get())
            row->UpdateScore(scoreAt(logic.PreviousScore, logic.NewScore, elapsed / seconds));
        co_await delayFrames(1, token);
        elapsed += Time::deltaTime();
    }
}

Task<> LeaderboardLayoutAnimation::Scroll(CancellationToken token) {
    LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    LeaderboardPlayerSlot* player = _layoutUI->PlayerSlot.get();
    // The rows pass the ranks between the stored rank and the new one, whichever way the scores went.
    const int ranks = logic.ClimbLength();
    const bool up = logic.ClimbsUp();
    // Rows lie downwards at negative y, so moving them down makes the player appear to rise.
    const float direction = up ? -1.f : 1.f;
    const float total = _leaderboardAnimationData->duration;
    float spent = 0.f, planned = 0.f;
    if (ranks == 0) {
        // No row to pass: the rows stay where they are while the score counts up over the one step.
        rankProgressionProcessed.raise(0);
        // With no ranks StepTime divides by 1, so the count takes the whole duration.
        co_await CountScore(StepTime(total, spent, ranks, 0), token);
        if (player) player->UpdateScore(logic.NewScore);
        co_return;
    }
    // Moves still running when the climb is cut short must not drag rows of the next showing. The list
    // is this scroll's own: a cut climb unwinds a frame later, when a newer scroll may be moving rows.
    struct KillMoves {
        std::shared_ptr<std::vector<Tween>> list;
        ~KillMoves() {
            for (Tween& t : *list) t.kill();
        }
    } killMoves{std::make_shared<std::vector<Tween>>()};
    std::vector<Tween>& moves = *killMoves.list;
    moves.reserve(_layoutUI->_slots.size());
    // Replaces the list of an earlier scroll, which that scroll still holds and kills by itself.
    _moves = killMoves.list;
    for (int i = 0; i < ranks; ++i) {
        rankProgressionProcessed.raise(i);
        if (player) player->UpdateScore(ScoreAtStep(logic.PreviousScore, logic.NewScore, ranks, i));
        const float stepTime = StepTime(total, spent, ranks, i);
        planned += stepTime;
        const float pitch = _layoutUI->RowPitch();
        // Real frames can outlast a short step: with 1000 ranks in 4 s the first step is planned
        // at about 0.0005 s but waits at least a frame if rows are moving. While the time spent
        // exceeds the plan, the following steps jump without waiting until the plan catches up.
        if (spent <= planned) {
            const double startedAt = Time::realtimeSinceStartup();
            moves.clear();
            for (const ObjectRef<LeaderboardPlayerSlot>& slot : _layoutUI->_slots)
                if (LeaderboardPlayerSlot* row = slot.get())
                    moves.push_back(tweenAnchoredPositionY(
                                        row->Rect(), row->Rect().anchoredPosition().y + pitch * direction, stepTime)
                                        .setEase(Ease::Linear));
            auto running = [&moves] {
                return std::any_of(moves.begin(), moves.end(), [](const Tween& t) { return t.isActive(); });
            };
            while (running()) co_await delayFrames(1, token);
            moves.clear();
            spent += static_cast<float>(Time::realtimeSinceStartup() - startedAt);
        } else {
            for (const ObjectRef<LeaderboardPlayerSlot>& slot : _layoutUI->_slots)
                if (LeaderboardPlayerSlot* row = slot.get()) row->MoveSlot(_margin, direction);
        }
        // Runs after the rows have moved, since the recycled row is placed relative to where the
        // end row now stands.
        _layoutUI->RecycleOne(up, logic.PreviousRank);
        // Jumped steps await nothing, so without this test a cancelled token would go unnoticed
        // through a run of them.
        throwIfCancelled(token);
    }
    if (player) player->UpdateScore(logic.NewScore);
}

void LeaderboardLayoutAnimation::ShowNewRank() {
    LeaderboardPlayerSlot* row = _layoutUI->PlayerSlot.get();
    if (!row) return;
    const LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    row->SetRank(logic.NewRank);
    row->SetBackgroundColors(logic.ColorsFor(logic.NewRank, true));
    row->SetMedal(logic.MedalFor(logic.NewRank));
}

void LeaderboardLayoutAnimation::Finish() {
    if (_moves)
        for (Tween& t : *_moves) t.kill();
    const LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    // An unchanged rank leaves the rows as Fill placed them. Otherwise MakeRoom puts rows stopped
    // halfway through a move back on whole places.
    if (logic.NewRank != logic.PreviousRank) _layoutUI->MakeRoom(logic.NewRank, logic.ClimbsUp());
    ShowNewRank();
    if (LeaderboardPlayerSlot* row = _layoutUI->PlayerSlot.get()) {
        row->UpdateScore(logic.NewScore);
        row->transform().setLocalScale(glm::vec3(1.f));
    }
}

Task<> LeaderboardLayoutAnimation::Run(CancellationToken token) {
    LeaderboardPlayerSlot* player = _layoutUI->PlayerSlot.get();
    const int rank = player ? player->_rank : 0;
    // The first and last ranks skip the scroll, the validation mark, the heavy vibration and
    // rankUpdated.
    if (!player || rank <= LeaderboardConst::firstRank || rank >= LeaderboardConst::lastRank) {
        co_await delaySeconds(_firstPlaceDurationMs / 1000.f, token);
        // Nothing climbs from the ends of the ranking, but the board still shows the rank it stores.
        Finish();
        co_return;
    }
    if (_layoutTransform) {
        // Takes the row out of the rows' parent; ResetSlots puts it back before the next showing.
        player->transform().setParent(_layoutTransform.get(), true);
        player->transform().setAsLastSibling();
    }
    const LeaderboardAnimationData& data = *_leaderboardAnimationData;
    const LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    const bool moved = logic.NewRank != logic.PreviousRank;
    co_await ScalePlayer(data.playerUpScaleFactor, data.playerUpScaleDuration, token);
    co_await Scroll(token);
    co_await delaySeconds(_delayBetweenAnimPhaseMs / 1000.f, token);
    if (moved) _layoutUI->MakeRoom(logic.NewRank, logic.ClimbsUp());
    co_await delayFrames(1, token);
    // MakeRoom must come first: this call measures from the places it set and continues from the
    // ranks it wrote.
    if (moved) _layoutUI->RecyclePastPlayer(logic.ClimbsUp(), logic.NewRank);
    co_await ScalePlayer(1.f, data.playerDownScaleDuration, token);
    co_await delaySeconds(_delayBetweenAnimPhaseMs / 1000.f, token);
    rankUpdated.raise();
    ShowNewRank();
    // Looked up again because the row may have gone during the waits since the start.
    if (LeaderboardPlayerSlot* row = _layoutUI->PlayerSlot.get()) row->ShowValidation(true);
    HapticManager::VibrateHeavy();
    co_await delaySeconds(data.waitingTime, token);
}
