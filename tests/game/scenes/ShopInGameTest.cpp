#include "engine/core/Queries.h"
#include "game/flow/CurrencyManager.h"
#include "game/screens/ScreensFixture.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ShopVisual.h"

#include <gtest/gtest.h>

namespace {

using Pelkin::Shop::Shop;
using Pelkin::Shop::UI::ShopVisual;

class ShopInGame : public ScreensTest {
protected:
    static ShopVisual& Visual() {
        ShopVisual* visual = engine::findFirstActive<ShopVisual>();
        EXPECT_NE(visual, nullptr) << "the game scene has no shop screen";
        return *visual;
    }
    // Taps the middle of the shop's back button, which sits on the shop's own canvas.
    static void TapShopBack() {
        engine::Transform* back = Find(Visual().transform().root(), "back");
        ASSERT_NE(back, nullptr);
        const auto corners = static_cast<engine::RectTransform&>(*back).worldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const glm::vec2 input{centre.x, static_cast<float>(engine::UiSystem::screenSize().y) - centre.y};
        engine::Input::fingerDown(1, input);
        engine::Input::fingerUp(1, input);
        step(1, 1.f / 60.f);
    }
};

TEST_F(ShopInGame, TheMenuOpensTheShopAndItsBackButtonReturnsToTheMenu) {
    engine::Settings::setInt("currency", 1234);
    LoadGame();
    ASSERT_TRUE(Shop::IsInit()) << "the game scene initialises the shop from the authored catalogue";
    EXPECT_FALSE(Visual().IsShown());

    Tap("ShopButton");
    step(10, 1.f / 60.f);
    EXPECT_TRUE(Visual().IsShown());
    Tap("PlayButton");
    EXPECT_EQ(Game().GameState, GameManager::GameRunState::MENU) << "play waits while the shop is open";

    TapShopBack();
    step(10, 1.f / 60.f);
    EXPECT_FALSE(Visual().IsShown());
    Tap("PlayButton");
    EXPECT_EQ(Game().GameState, GameManager::GameRunState::RUNNING) << "the menu knows its shop has closed";
}

}  // namespace
