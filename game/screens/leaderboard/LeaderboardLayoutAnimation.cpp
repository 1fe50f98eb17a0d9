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
constexpr Ease kEaseType = Ease::OutQuad;  // "EaseOutQuad"

void throwIfCancelled(const CancellationToken& token) {
    if (token.isCancellationRequested()) throw TaskCancelled{};
}
}  // namespace

LeaderboardLayoutAnimation::LeaderboardLayoutAnimation(LeaderboardLayoutUI& layoutUI,
                                                       const LeaderboardAnimationData& animationData, float margin,
                                                       Transform& layoutTransform)
    : _layoutUI(&layoutUI),
      _leaderboardAnimationData(&animationData),
      _margin(margin),
      _layoutTransform(layoutTransform) {}

float LeaderboardLayoutAnimation::StepTime(float total, float spent, int rankStep, int i) {
    // A climb of no rank (or a fall) still takes its one step; a base of at least 1 keeps the
    // power finite.
    const float left = static_cast<float>(std::max(1, rankStep - i));
    return std::max(0.f, total - spent) / std::pow(left, _rankStepPower);
}

int LeaderboardLayoutAnimation::ScoreAtStep(int previousScore, int newScore, int rankStep, int i) {
    const float p = rankStep > 0 ? std::clamp(static_cast<float>(i) / static_cast<float>(rankStep), 0.f, 1.f) : 1.f;
    return roundHalfToEven(static_cast<double>(previousScore) +
                           (static_cast<double>(newScore) - previousScore) * evaluateEase(kEaseType, p));
}

Task<> LeaderboardLayoutAnimation::ScalePlayer(float to, float seconds, CancellationToken token) {
    LeaderboardPlayerSlot* player = _layoutUI->PlayerSlot.get();
    if (!player) co_return;
    ObjectRef<Transform> row(player->transform());
    const glm::vec3 from = row->localScale();
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await delayFrames(1, token);
        if (!row) co_return;
        elapsed += Time::deltaTime();
        row->setLocalScale(glm::mix(from, glm::vec3(to), std::min(1.f, elapsed / seconds)));
    }
    row->setLocalScale(glm::vec3(to));
}

Task<> LeaderboardLayoutAnimation::Scroll(CancellationToken token) {
    LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    LeaderboardPlayerSlot* player = _layoutUI->PlayerSlot.get();
    const float direction = logic.RankUp ? -1.f : 1.f;
    const float total = _leaderboardAnimationData->duration;
    float spent = 0.f, planned = 0.f;
    std::vector<Tween> moves;
    moves.reserve(_layoutUI->_slots.size());
    // Moves still running when the climb is cut short must not drag rows of the next showing.
    struct KillMoves {
        std::vector<Tween>& list;
        ~KillMoves() {
            for (Tween& t : list) t.kill();
        }
    } killMoves{moves};
    for (int i = 0; i == 0 || i < logic.RankStep; ++i) {
        rankProgressionProcessed.raise(i);
        if (player) player->UpdateScore(ScoreAtStep(logic.PreviousScore, logic.NewScore, logic.RankStep, i));
        const float stepTime = StepTime(total, spent, logic.RankStep, i);
        planned += stepTime;
        const float pitch = _layoutUI->RowPitch();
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
        _layoutUI->RecycleOne(logic.RankUp);
        throwIfCancelled(token);
    }
    if (player) player->UpdateScore(logic.NewScore);
}

void LeaderboardLayoutAnimation::MakeRoomAtNewRank() {
    const LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
    // Only the rows between the new and the previous rank change places with the player; rows beyond
    // the previous rank already hold their ranks, and moving them would open a gap below the player.
    for (const ObjectRef<LeaderboardPlayerSlot>& slot : _layoutUI->_slots) {
        LeaderboardPlayerSlot* row = slot.get();
        if (!row) continue;
        const int rank = row->_rank;
        int change = 0;
        if (logic.RankUp && rank >= logic.NewRank && rank < logic.PreviousRank) change = 1;
        if (!logic.RankUp && rank <= logic.NewRank && rank > logic.PreviousRank) change = -1;
        if (change == 0) continue;
        row->MoveSlot(_margin, static_cast<float>(-change));
        row->SetRank(rank + change);
        row->SetBackgroundColors(logic.ColorsFor(rank + change, false));
        row->SetMedal(logic.MedalFor(rank + change));
    }
}

Task<> LeaderboardLayoutAnimation::Run(CancellationToken token) {
    LeaderboardPlayerSlot* player = _layoutUI->PlayerSlot.get();
    const int rank = player ? player->_rank : 0;
    if (!player || rank <= LeaderboardConst::firstRank || rank >= LeaderboardConst::lastRank) {
        co_await delaySeconds(_firstPlaceDurationMs / 1000.f, token);
        co_return;
    }
    if (_layoutTransform) {
        player->transform().setParent(_layoutTransform.get(), true);
        player->transform().setAsLastSibling();
    }
    const LeaderboardAnimationData& data = *_leaderboardAnimationData;
    co_await ScalePlayer(data.playerUpScaleFactor, data.playerUpScaleDuration, token);
    co_await Scroll(token);
    co_await delaySeconds(_delayBetweenAnimPhaseMs / 1000.f, token);
    MakeRoomAtNewRank();
    co_await delayFrames(1, token);
    _layoutUI->RecycleOne(_layoutUI->RankLogic->RankUp);
    co_await ScalePlayer(1.f, data.playerDownScaleDuration, token);
    co_await delaySeconds(_delayBetweenAnimPhaseMs / 1000.f, token);
    rankUpdated.raise();
    if (LeaderboardPlayerSlot* row = _layoutUI->PlayerSlot.get()) {
        const LeaderboardRankLogic& logic = *_layoutUI->RankLogic;
        row->SetRank(logic.NewRank);
        row->SetBackgroundColors(logic.ColorsFor(logic.NewRank, true));
        row->SetMedal(logic.MedalFor(logic.NewRank));
        row->ShowValidation(true);
    }
    HapticManager::VibrateHeavy();
    co_await delaySeconds(data.waitingTime, token);
}
