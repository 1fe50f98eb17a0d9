#include "game/screens/WinScreen.h"

#include "engine/core/SaturatingMath.h"
#include "engine/tween/TransformTweens.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScoreManager.h"
#include "game/sdkfacade/GravletPlacements.h"

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr const char* PlayerName = "You";
constexpr float CountSeconds = 0.5f;

}  // namespace

void WinScreen::Show() {
    gameObject().setActive(true);
    _leaving = false;
    if (_leaderboard) _leaderboard->SetPlayerInfo(PlayerName, nullptr);
    if (_openRoutine) stopRoutine(_openRoutine);
    _openRoutine = startRoutine(OpenSequence());
}

void WinScreen::Hide() {
    HideAndStopNoThanksButton();
    if (_openRoutine) stopRoutine(_openRoutine);
    _openRoutine = {};
    _countTween.kill();
    StopListeningToTheBar();
    gameObject().setActive(false);
}

void WinScreen::ShowNoThanksButtonDelayed() {
    if (_noThanksButtonRoutine) stopRoutine(_noThanksButtonRoutine);
    if (_noThanksButton) _noThanksButton->setActive(false);
    _noThanksButtonRoutine = startRoutine(ShowDelayed(NoThanksDelaySeconds));
}

void WinScreen::HideAndStopNoThanksButton() {
    if (_noThanksButtonRoutine) stopRoutine(_noThanksButtonRoutine);
    _noThanksButtonRoutine = {};
    if (_noThanksButton) _noThanksButton->setActive(false);
}

void WinScreen::OnNoMultiplierRVPressed() { LeaveForTheMenu(); }

void WinScreen::OnContinuePressed() { LeaveForTheMenu(); }

void WinScreen::LeaveForTheMenu() {
    // One way out per showing: a second tap before the reload would bank the level twice.
    if (_leaving) return;
    _leaving = true;
    if (GameManager* game = GameManager::Instance()) game->BackToMenuAfterWin();
}

engine::Routine WinScreen::ShowDelayed(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (!_noThanksButton) co_return;
    _noThanksButton->setActive(true);
    PopIn(&_noThanksButton->transform());
}

void WinScreen::Write(engine::Label& label, int value) {
    const auto end = fmt::format_to_n(_digits.data(), _digits.size() - 1, "{0}", value).out;
    *end = '\0';
    label.setText(_digits.data());
}

engine::Tween WinScreen::Count(engine::Label& label, int to, float delay) {
    _counted = 0.f;
    engine::ObjectRef<engine::Label> target(label);
    return engine::Tween::to(
               this, [this] { return _counted; },
               [this, target](float value) {
                   _counted = value;
                   if (engine::Label* l = target.get()) Write(*l, static_cast<int>(std::ceil(value)));
               },
               static_cast<float>(to), CountSeconds)
        .setDelay(delay);
}

void WinScreen::PopIn(engine::Transform* card) {
    if (!card) return;
    // Only one pop at a time: each card finishes growing before the next one appears.
    _popTween.kill(true);
    card->setLocalScale(glm::vec3(0.8f));
    _popTween = engine::tweenLocalScale(*card, 1.f, 0.3f).setEase(engine::Ease::OutBack);
}

void WinScreen::StopListeningToTheBar() {
    if (_rvWatchedSubscription && _multiplierRV) _multiplierRV->OnRvWatched.unsubscribe(_rvWatchedSubscription);
    _rvWatchedSubscription = 0;
}

engine::Routine WinScreen::OpenSequence() {
    using engine::saturatingAdd;
    // 1. Everything but the counts is hidden; the counts read 0.
    _step = 1;
    if (_leaderboard) _leaderboard->gameObject().setActive(false);
    if (_multiplierRV) _multiplierRV->gameObject().setActive(false);
    if (_continueButtonEnd) _continueButtonEnd->setActive(false);
    if (_noThanksButton) _noThanksButton->setActive(false);
    for (engine::ObjectRef<engine::Label>* label : {&_levelScoreText, &_gemToScoreText, &_totalScoreText})
        if (*label) (*label)->setText("0");
    PopIn(_countsCard.get());

    // 2. A level always scores at least 1; each coin is worth 10.
    _step = 2;
    if (ScoreManager::InLevelGain <= 1) ScoreManager::InLevelGain = 1;
    ScoreManager::CoinScore = engine::saturatingMultiply(std::int32_t{10}, CurrencyManager::InLevelGain);
    const std::int32_t levelTotal = saturatingAdd(ScoreManager::InLevelGain, ScoreManager::CoinScore);

    // 3-5. The three counts, one after the other.
    _step = 3;
    if (_levelScoreText) {
        _countTween = Count(*_levelScoreText, ScoreManager::InLevelGain, 0.5f);
        co_await engine::WaitFor(_countTween);
    }
    _step = 4;
    if (_gemToScoreText) {
        _countTween = Count(*_gemToScoreText, ScoreManager::CoinScore, 0.f);
        co_await engine::WaitFor(_countTween);
    }
    _step = 5;
    if (_totalScoreText) {
        _countTween = Count(*_totalScoreText, levelTotal, 0.f);
        co_await engine::WaitFor(_countTween);
    }

    // 6. The climb to the new total; the board says when it is done.
    _step = 6;
    engine::ObjectRef<WinScreen> self(this);
    const auto boardDone = [self] {
        if (WinScreen* screen = self.get()) screen->_leaderboardDone = true;
    };
    const std::int32_t reached = saturatingAdd(ScoreManager::Base, levelTotal);
    if (_leaderboard) {
        _leaderboard->gameObject().setActive(true);
        PopIn(&_leaderboard->transform());
        _leaderboardDone = false;
        _leaderboard->Show(ScoreManager::Base, reached, boardDone);
        co_await engine::WaitUntil([this] { return _leaderboardDone; });
    }

    // 7-8. The bar; its bonus, once won through a watched video, ends the wait.
    _step = 7;
    co_await engine::WaitForSeconds{1.f};
    _step = 8;
    ShowNoThanksButtonDelayed();
    if (_multiplierRV) {
        _multiplierRV->gameObject().setActive(true);
        PopIn(&_multiplierRV->transform());
        _multiplierRV->Show();
    }
    GravletPlacements::AnnounceRewardedOffer(GravletPlacements::MultiplierOffer);
    ScoreManager::EndLevelBonus = 0;
    StopListeningToTheBar();
    if (_multiplierRV)
        // A video that was not watched to its end grants nothing: the bar sweeps again and the no-thanks
        // button stays, as with every other rewarded offer of the game.
        _rvWatchedSubscription = _multiplierRV->OnRvWatched.subscribe([](bool completed, int bonus) {
            if (completed) ScoreManager::EndLevelBonus = bonus;
        });
    co_await engine::WaitUntil([] { return ScoreManager::EndLevelBonus != 0; });

    // 9. The bonus as a second climb; the board's continue control is already shown from the first one.
    _step = 9;
    HideAndStopNoThanksButton();
    if (_leaderboard) {
        _leaderboardDone = false;
        _leaderboard->Show(reached, saturatingAdd(reached, ScoreManager::EndLevelBonus), boardDone);
        co_await engine::WaitUntil([this] { return _leaderboardDone; });
    }

    // 10-11. The way on.
    _step = 10;
    co_await engine::WaitForSeconds{1.f};
    _step = 11;
    if (_continueButtonEnd) {
        _continueButtonEnd->setActive(true);
        PopIn(&_continueButtonEnd->transform());
    }
}
