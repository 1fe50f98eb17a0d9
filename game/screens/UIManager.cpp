/*
 * Switches screens through one helper that takes the screen to open last, so the others are hidden
 * before it appears; the last two calls go to the in-game screen without switching.
 */
#include "game/screens/UIManager.h"

namespace {

// Unset references are skipped, so the remaining screens still switch.
template <typename A, typename B, typename C, typename D>
void Switch(A& hide1, B& hide2, C& hide3, D& show) {
    if (hide1) hide1->Hide();
    if (hide2) hide2->Hide();
    if (hide3) hide3->Hide();
    if (show) show->Show();
}

}  // namespace

void UIManager::OpenMenuScreen() { Switch(_gameScreen, _winScreen, _failScreen, _menuScreen); }

void UIManager::OpenGameScreen() { Switch(_menuScreen, _winScreen, _failScreen, _gameScreen); }

void UIManager::OpenWinScreen() { Switch(_menuScreen, _gameScreen, _failScreen, _winScreen); }

void UIManager::OpenFailScreen() { Switch(_menuScreen, _gameScreen, _winScreen, _failScreen); }

void UIManager::OpenEndScreen() {
    if (_gameScreen) _gameScreen->ShowEnd();
}

void UIManager::AddAndShowFinalScoreMultiplier(int multiplier, int coinsToAdd) {
    if (_gameScreen) _gameScreen->AddAndShowFinalScoreMultiplier(multiplier, coinsToAdd);
}
