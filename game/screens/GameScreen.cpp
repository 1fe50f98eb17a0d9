/*
 * Mirrors the running level's numbers on screen by comparing remembered values with the static
 * stores each frame and rewriting a label only on a difference. Flying coins use the same path:
 * each arrival raises the level's coin gain by one, and the next Update notices it. The progress
 * bar has no check of its own and is recomputed together with the score. At the end of a won level
 * control passes to the trail popup or to the win screen.
 */
#include "game/screens/GameScreen.h"

#include "engine/tween/TransformTweens.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/flow/ScoreManager.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/UIManager.h"
#include "game/world/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace {

// The label punch of every counter change: one swing out and back.
engine::Tween Punch(engine::Label& label, engine::Tween& running) {
    // Completes the running punch and resets the scale, so quick changes do not build on a
    // half-scaled label. The caller stores the result in the same handle it passed in.
    running.kill(true);
    label.transform().setLocalScale(glm::vec3(1.f));
    return engine::punchScale(label.transform(), glm::vec3(1.25f), 0.25f, 10, 1.f);
}

}  // namespace

// Texts are refreshed before activation, so the first visible frame has no stale numbers. Without
// a level manager the label falls back to "Level 1".
void GameScreen::Show() {
    LevelManager* level = LevelManager::Instance();
    const bool bonus = level && level->IsBonusLevel();
    if (_levelText) {
        if (bonus)
            _levelText->setText("Bonus Level");
        else
            _levelText->setText(fmt::format("Level {0}", level ? level->CurrentLevelNumber() : 1));
    }
    // A bonus level hides the score label, yet UpdateScore still runs for the progress bar.
    if (_scoreText) _scoreText->gameObject().setActive(!bonus);
    UpdateScore();
    UpdateCurrency();
    gameObject().setActive(true);
}

void GameScreen::Hide() { gameObject().setActive(false); }

void GameScreen::Update() {
    if (_scoreKnown != ScoreManager::InLevelGain) UpdateScore();
    if (_currencyKnown != CurrencyTotal()) UpdateCurrency();
}

int GameScreen::CurrencyTotal() {
    // Added in 64 bits and then clamped: INT_MAX owned plus 1 gained stays INT_MAX instead of
    // overflowing.
    const long long total = static_cast<long long>(CurrencyManager::Amount) + CurrencyManager::InLevelGain;
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

void GameScreen::Write(engine::Label& label, int value) {
    // The longest int, -2147483648, takes 11 characters, so the 16-byte buffer never cuts a number
    // short.
    const auto end = fmt::format_to_n(_digits.data(), _digits.size() - 1, "{0}", value).out;
    *end = '\0';
    label.setText(_digits.data());
}

void GameScreen::UpdateScore() {
    // Remembered even when there is no label, otherwise Update would come back here every frame.
    _scoreKnown = ScoreManager::InLevelGain;
    if (_scoreText) {
        Write(*_scoreText, _scoreKnown);
        _scoreTextTween = Punch(*_scoreText, _scoreTextTween);
    }
    if (!_progressionImage) return;
    // The bar is full once every obstacle but the last is passed, and from the start when there is at most one.
    GameManager* game = GameManager::Instance();
    const int n = game ? game->TotalObstacle() - 1 : 0;
    // With 11 obstacles n is 10, so 4 passed gives 0.4, and passing the 11th is clamped to 1. A
    // missing GameManager gives n = 0, so the first branch is taken and the null pointer is never
    // read.
    const float fill =
        n < 1 ? 1.f : std::clamp(static_cast<float>(game->ObstaclePassed) / static_cast<float>(n), 0.f, 1.f);
    _progressionImage->setFillAmount(fill);
}

void GameScreen::UpdateCurrency() {
    _currencyKnown = CurrencyTotal();
    if (!_currencyText) return;
    Write(*_currencyText, _currencyKnown);
    _currencyTextTween = Punch(*_currencyText, _currencyTextTween);
}

void GameScreen::ShowEnd() {
    if (RemoteConfigLoader::ShopConfig.IsEnabled && _trailProgression) {
        _trailProgression->Show();
        return;
    }
    // With the shop disabled, and while the scene has no trail popup, a won level goes straight to the win screen.
    if (UIManager* ui = UIManager::Instance()) ui->OpenWinScreen();
}

// Records its arguments before any optional part is checked, so they can be read back even if
// nothing is shown. A multiplier of 1 or less hides the badge but does not stop the coins.
void GameScreen::AddAndShowFinalScoreMultiplier(int multiplier, int coinsToAdd) {
    FinalMultiplier = multiplier;
    FinalCoinsToAdd = coinsToAdd;
    FinalMultiplierShown = true;
    if (_coinMultiplierContainer) {
        _coinMultiplierContainer->setActive(multiplier > 1);
        if (multiplier > 1) {
            // No completion is needed, because the scale is set anew on the next line.
            _multiplierTween.kill();
            _coinMultiplierContainer->transform().setLocalScale(glm::vec3(0.6f));
            _multiplierTween = engine::tweenLocalScale(_coinMultiplierContainer->transform(), 1.f, 0.35f)
                                   .setEase(engine::Ease::OutBack);
        }
    }
    if (_coinMultiplierText) _coinMultiplierText->setText(fmt::format("x{0}", multiplier));

    // Each arriving coin is one coin of the level's gain; the per-frame check then punches the counter.
    if (!ScreenLinks::AnimateCurrency || !_coinMultiplierText || !_currencyImage) return;
    // The coins start at the multiplier label and land on the counter's icon; the gain grows in
    // the callback and not up front, so the counter climbs with the arrivals.
    ScreenLinks::AnimateCurrency(
        coinsToAdd, coinsToAdd, _coinMultiplierText->rectTransform(), _currencyImage->rectTransform(), 100.f, 100.f,
        false, true,
        [] {
            // Stops at the top of the range, as signed overflow would be undefined.
            if (CurrencyManager::InLevelGain < INT_MAX) CurrencyManager::InLevelGain += 1;
        },
        nullptr, 0.5f, nullptr, 200.f, CoinIconSprite);
}
