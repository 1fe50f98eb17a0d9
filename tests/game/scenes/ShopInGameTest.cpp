#include "engine/core/Queries.h"
#include "game/chestroom/ChestRoomBuilder.h"
#include "game/chestroom/RVLoadingSprite.h"
#include "game/flow/CurrencyManager.h"
#include "game/screens/ScreensFixture.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ButtonReward.h"
#include "game/shop/ui/ShopCategoryButtons.h"
#include "game/shop/ui/ShopPayment.h"
#include "game/shop/ui/ShopVisual.h"

#include <gtest/gtest.h>

#include <string_view>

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
    static void TapShopBack() { TapInShop("back"); }
    static void TapInShop(std::string_view name) {
        engine::Transform* found = Find(Visual().transform().root(), name);
        ASSERT_NE(found, nullptr) << "no " << name << " in the shop";
        TapOn(*found);
    }
    static void TapOn(const engine::Transform& control) {
        const auto corners = static_cast<const engine::RectTransform&>(control).worldCorners();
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

TEST_F(ShopInGame, TheMenuShopButtonWearsTheBadgeWhileTheNextBallIsAffordable) {
    // The balls page costs "250*x + 250". One ball owned: the manager starts with the count 2 (750 coins);
    // after a purchase it counts the balls owned before the new one unlocks (1: 500 coins).
    struct Case {
        int coins;
        bool badge;
    } const cases[] = {{749, false}, {750, true}, {5000, true}};
    for (const Case& c : cases) {
        engine::Settings::setInt("currency", c.coins);
        LoadGame();
        step(1, 1.f / 60.f);
        ASSERT_EQ(CurrencyManager::Amount, c.coins);
        EXPECT_EQ(Named("ShopBadge").activeInHierarchy(), c.badge) << c.coins << " coins";
    }

    // 800 coins: the badge shows; a 500-coin ball leaves 300, which buys no further ball.
    engine::Settings::setInt("currency", 800);
    LoadGame();
    step(1, 1.f / 60.f);
    EXPECT_TRUE(Named("ShopBadge").activeInHierarchy());
    Tap("ShopButton");
    step(30, 1.f / 60.f);
    TapInShop("buy");
    EXPECT_EQ(CurrencyManager::Amount, 300);
    step(240, 1.f / 60.f);
    TapShopBack();
    step(30, 1.f / 60.f);
    ASSERT_FALSE(Visual().IsShown());
    EXPECT_TRUE(UI()._menuScreen->gameObject().activeInHierarchy());
    EXPECT_FALSE(Named("ShopBadge").activeInHierarchy()) << "300 coins after the purchase";
}

TEST_F(ShopInGame, TheVideoButtonSpinsTheLoadingPictureAndTakesNoTapsUntilAVideoIsReady) {
    recording->SetRewardedAvailable(false);
    LoadGame();
    Tap("ShopButton");
    step(30, 1.f / 60.f);
    Pelkin::Shop::UI::ButtonReward& watch = *Visual().shopPayment->rewardButton;
    auto showsCamera = [&watch] {
        const engine::Sprite* own = watch.icon->sprite.get();
        return own && own->kind == engine::SpriteKind::Icon && own->icon == engine::IconId::VideoCamera;
    };
    EXPECT_EQ(watch.icon->sprite, Pelkin::Meta::RVModules::ChestRoomBuilder::LoadingSprite());
    EXPECT_FALSE(showsCamera());
    EXPECT_FALSE(watch.button->isInteractable());
    const glm::quat turned = watch.icon->transform().localRotation();
    step(5, 1.f / 60.f);
    EXPECT_NE(watch.icon->transform().localRotation(), turned) << "the loading picture spins";
    TapInShop("reward");
    EXPECT_TRUE(Calls("ShowRewardedVideo").empty());

    // Another tab refreshes the panel; still no video, so the loading look stays.
    TapOn(Visual().shopCategoryButtons.at(0)->categoryButtons.at(1)->transform());
    step(30, 1.f / 60.f);
    EXPECT_EQ(Visual().CurrentCategory()->Category, Shop::GetCategory(1));
    EXPECT_EQ(watch.icon->sprite, Pelkin::Meta::RVModules::ChestRoomBuilder::LoadingSprite());
    EXPECT_FALSE(watch.button->isInteractable());

    // A video loads: the camera comes back, upright, and the button takes taps.
    recording->SetRewardedAvailable(true);
    step(2, 1.f / 60.f);
    EXPECT_TRUE(showsCamera());
    EXPECT_EQ(watch.icon->transform().localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_TRUE(watch.button->isInteractable());
    TapInShop("reward");
    EXPECT_EQ(Calls("ShowRewardedVideo").size(), 1u);

    // That video used the only one ready; its coins arrive while the next one loads, refreshing the panel,
    // and the loading picture stays in place of the camera.
    recording->SetRewardedAvailable(false);
    step(30, 1.f / 60.f);
    ASSERT_EQ(watch.icon->sprite, Pelkin::Meta::RVModules::ChestRoomBuilder::LoadingSprite());
    const int coins = CurrencyManager::Amount;
    ASSERT_TRUE(recording->CompleteRewardedVideo(true));
    step(2, 1.f / 60.f);
    EXPECT_GT(CurrencyManager::Amount, coins);
    EXPECT_EQ(watch.icon->sprite, Pelkin::Meta::RVModules::ChestRoomBuilder::LoadingSprite());
    EXPECT_FALSE(watch.button->isInteractable());

    // The closed shop stops waiting: no spinner and no subscription run on through the levels.
    auto* loading = watch.gameObject().getComponent<Pelkin::Meta::RVModules::RVLoadingSprite>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsSubscribed());
    TapShopBack();
    step(30, 1.f / 60.f);
    EXPECT_FALSE(loading->IsSubscribed());
    const glm::quat stopped = watch.icon->transform().localRotation();
    step(10, 1.f / 60.f);
    EXPECT_EQ(watch.icon->transform().localRotation(), stopped);
}

}  // namespace
