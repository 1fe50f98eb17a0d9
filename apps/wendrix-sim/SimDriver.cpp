/*
 * Checks the game's state once per update and makes at most one move: start from the menu, or
 * count a result and leave its screen.
 */
#include "SimDriver.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/scenes/Autopilot.h"
#include "game/screens/FailScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/UIManager.h"
#include "game/screens/WinScreen.h"

namespace {

template <typename Screen>
bool shown(const engine::ObjectRef<Screen>& screen) {
    return screen && screen->gameObject().activeInHierarchy();
}

}  // namespace

void SimDriver::Update() {
    GameManager* game = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!game || !ui) return;  // still in the loader scene
    // The component test keeps repeated updates from adding a second autopilot. Clearing steer
    // later does not remove one already added.
    if (steer && !getComponent<Autopilot>()) gameObject().addComponent<Autopilot>();
    if (game->GameState == GameManager::GameRunState::MENU && shown(ui->_menuScreen)) {
        game->StartGame();
    } else if (shown(ui->_winScreen)) {
        ++levelsWon;
        game->BackToMenuAfterWin();
    } else if (shown(ui->_failScreen)) {
        ++levelsLost;
        game->BackToMenuAfterFail();
    }
}
