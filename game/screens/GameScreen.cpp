#include "game/screens/GameScreen.h"

#include "engine/core/GameObject.h"
#include "game/screens/UIManager.h"

void GameScreen::Show() { gameObject().setActive(true); }

void GameScreen::Hide() { gameObject().setActive(false); }

void GameScreen::ShowEnd() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // With the shop enabled the trail progression popup comes first and opens the win screen when it
    // closes; until that popup exists the win screen opens directly on both paths.
    ui->OpenWinScreen();
}

void GameScreen::AddAndShowFinalScoreMultiplier(int multiplier, int coinsToAdd) {
    FinalMultiplier = multiplier;
    FinalCoinsToAdd = coinsToAdd;
    FinalMultiplierShown = true;
}
