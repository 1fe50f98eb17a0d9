#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/screens/PopupTrailProgression.h"
#include "game/screens/UIScreen.h"

#include <array>

/// The screen of a run: level label, the level's score, the coin counter, progress over the level's
/// obstacles, and the coins the final gate multiplies. Its labels follow the score and coin stores by
/// polling each frame (nothing notifies them) and punch on every change. Its end step leads a won level
/// through the trail progression popup when the shop is enabled.
class GameScreen : public UIScreen {
public:
    /// The level's score (ScoreManager::InLevelGain).
    engine::ObjectRef<engine::Label> _scoreText;
    /// Coins owned plus coins gained in this level.
    engine::ObjectRef<engine::Label> _currencyText;
    /// The coin icon beside the counter; where flying coins land.
    engine::ObjectRef<engine::Image> _currencyImage;
    /// "Level {0}" or "Bonus Level".
    engine::ObjectRef<engine::Label> _levelText;
    /// Progress over the level's obstacles, a filled image from 0 to 1.
    engine::ObjectRef<engine::Image> _progressionImage;
    /// The trail progression popup, which opens the win screen when it closes (scene data). While the scene has
    /// none the win screen opens directly.
    engine::ObjectRef<PopupTrailProgression> _trailProgression;
    /// Holds the multiplier label.
    engine::ObjectRef<engine::GameObject> _coinMultiplierContainer;
    /// "x{0}"; where flying coins start.
    engine::ObjectRef<engine::Label> _coinMultiplierText;
    /// The picture of flying coins.
    engine::SpritePtr CoinIconSprite;

    /// The last values given to AddAndShowFinalScoreMultiplier, and whether it was called.
    int FinalMultiplier = 0;
    int FinalCoinsToAdd = 0;
    bool FinalMultiplierShown = false;

    /// Refreshes the level label and both counters, then activates the screen.
    void Show() override;
    /// Deactivates the screen.
    void Hide() override;
    /// Writes the level's score, punches it and refreshes the progress bar.
    void UpdateScore();
    /// Writes the coin count and punches it.
    void UpdateCurrency();
    /// The end of a won level: the trail progression popup when the shop is enabled, else the win screen.
    void ShowEnd();
    /// Shows the final gate's multiplier and flies `coinsToAdd` coins into the counter, one coin of gain each.
    void AddAndShowFinalScoreMultiplier(int multiplier, int coinsToAdd);

protected:
    void Update() override;

private:
    static int CurrencyTotal();
    void Write(engine::Label& label, int value);

    engine::Tween _scoreTextTween, _currencyTextTween, _multiplierTween;
    int _scoreKnown = 0;
    int _currencyKnown = 0;
    // Numbers are formatted here, so steady frames allocate nothing.
    std::array<char, 16> _digits{};
};
