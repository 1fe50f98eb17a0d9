#include "game/screens/ScreenBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BannerSpace.h"

UIManager& ScreenBuilders::BuildScreens() {
    engine::RectTransform& root = engine::RectTransform::create("UI");
    root.gameObject().addComponent<engine::Canvas>();
    UIManager& ui = root.gameObject().addComponent<UIManager>();
    root.gameObject().addComponent<BannerSpace>();
    // Later siblings draw above: the fail screen covers the run it ends.
    ui._gameScreen = &BuildGameScreen(root);
    ui._menuScreen = &BuildMenuScreen(root);
    ui._winScreen = &BuildWinScreen(root);
    ui._failScreen = &BuildFailScreen(root);
    // Over the win screen it leads to.
    ui._gameScreen->_trailProgression = &BuildTrailPopup(root);
    return ui;
}
