/*
 * Opens, closes and changes the built shop screen and checks what is drawn: tiles, highlight,
 * preview model, camera and fades. A selection made in the shop's data has to reach the tile and
 * the preview, whether the screen is open at the time or is opened later. Input and visibility
 * part ways on closing: taps stop at once, while the views stay until the fade has ended. Steps of
 * 0.1 s put the checks at known points of the animations.
 */
#include "ShopUiFixture.h"

#include "game/shop/data/DataReader.h"
#include "game/shop/ui/ItemVisual.h"
#include "game/shop/ui/ShopIcons.h"

#include <filesystem>

using namespace Pelkin::Shop;

namespace {

class ShopScreenTest : public ShopUiTest {
protected:
    // Looks through the views of every category and page, open or not, and returns null for an
    // item without a tile.
    UI::ItemVisual* tileOf(const Item* item) const {
        for (UI::CategoryVisual* category : screen.visual->categories)
            for (UI::PageVisual* page : category->PageVisualList)
                for (UI::ItemVisual* tile : page->items)
                    if (tile->item == item) return tile;
        return nullptr;
    }
    // Needs both the drawn outline and the exact scale, so a tile that is only outlined or only
    // enlarged does not count.
    static bool highlighted(const UI::ItemVisual& tile) {
        return tile.outline->isActiveAndEnabled() && tile.transform().localScale().x == 1.1f;
    }
    // The preview owns the model and replaces it when another item is shown, so fetch it again
    // after each change.
    engine::GameObject* ballModel() const { return screen.preview->previewInstance.get(); }
};

TEST_F(ShopScreenTest, FirstOpeningShowsTheBallsPageWithTheBallInUseHighlightedAndPreviewed) {
    buildAuthoredShop(0);
    EXPECT_EQ(screen.visual->canvasGroup->alpha, 0.f) << "hidden until asked";
    EXPECT_FALSE(screen.previewCamera->enabled());
    Shop::Show(nullptr);
    // Taps and the live preview at once; the picture fades in (checked below, once the ball has popped).
    EXPECT_LT(screen.visual->canvasGroup->alpha, 0.5f);
    EXPECT_TRUE(screen.visual->canvasGroup->interactable);
    EXPECT_TRUE(screen.visual->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(screen.previewCamera->enabled());
    UI::CategoryVisual* balls = screen.visual->CurrentCategory();
    EXPECT_EQ(balls->Category, Shop::GetCategory(0));
    EXPECT_TRUE(balls->gameObject().activeSelf());
    EXPECT_FALSE(screen.visual->categories[1]->gameObject().activeSelf());
    EXPECT_EQ(balls->CurrentPageIndex, 0);
    UI::ItemVisual* classic = tileOf(Shop::GetSelectedItem(0));
    ASSERT_NE(classic, nullptr);
    EXPECT_TRUE(classic->toggle->isOn());
    EXPECT_TRUE(highlighted(*classic));
    UI::ItemVisual* locked = tileOf(Shop::GetItems(0)[1]);
    EXPECT_FALSE(highlighted(*locked));
    EXPECT_FALSE(locked->toggle->interactable()) << "only unlocked tiles can be chosen";
    EXPECT_EQ(locked->icon->sprite, UI::ShopIcons::Locked());

    // The model pops from nothing to full size in 0.2 s, ease-in.
    ASSERT_NE(ballModel(), nullptr);
    EXPECT_EQ(ballModel()->name(), "ball_classic");
    EXPECT_EQ(ballModel()->transform().localScale(), glm::vec3(0.f));
    step(1, 0.1f);
    // Half of the 0.2 s has passed, and easing in squares that: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(ballModel()->transform().localScale().x, 0.25f, 1e-4f);
    const float fading = screen.visual->canvasGroup->alpha;
    EXPECT_GT(fading, 0.2f);
    EXPECT_LT(fading, 1.f);
    // 0.3 s in all, past the end of the pop and just at the end of the fade.
    step(2, 0.1f);
    EXPECT_EQ(ballModel()->transform().localScale(), glm::vec3(1.f));
    EXPECT_EQ(screen.preview->popStartScale, glm::vec3(0.f));
    EXPECT_EQ(screen.visual->canvasGroup->alpha, 1.f) << "faded in within 0.3 s";

    // Closed for taps at once, so the menu below takes them; the views go when the fade-out ends.
    Shop::Hide();
    // The screen counts as closed from here, although the preview goes on reporting itself shown
    // until the fade is over.
    EXPECT_FALSE(screen.visual->IsShown());
    EXPECT_FALSE(screen.visual->canvasGroup->interactable);
    EXPECT_FALSE(screen.visual->canvasGroup->blocksRaycasts);
    step(1, 0.1f);
    EXPECT_GT(screen.visual->canvasGroup->alpha, 0.f);
    EXPECT_LT(screen.visual->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(balls->gameObject().activeSelf()) << "still seen while it fades";
    EXPECT_TRUE(screen.preview->IsShown());
    // The fade-out takes the same 0.3 s, and only its end switches off the category, the preview
    // and the camera.
    step(2, 0.1f);
    EXPECT_EQ(screen.visual->canvasGroup->alpha, 0.f);
    EXPECT_FALSE(balls->gameObject().activeSelf());
    EXPECT_FALSE(screen.preview->IsShown());
    EXPECT_FALSE(screen.previewCamera->enabled());

    // Opened again halfway through a fade-out: it fades back in from there, the views never having gone.
    Shop::Show(nullptr);
    // 0.4 s, so the fade-out below starts from a fully visible screen.
    step(4, 0.1f);
    Shop::Hide();
    step(1, 0.1f);
    const float halfway = screen.visual->canvasGroup->alpha;
    Shop::Show(nullptr);
    EXPECT_TRUE(balls->gameObject().activeSelf());
    step(1, 1.f / 60.f);
    // A fade that started over from nothing, or a fade-out still running, would have brought the
    // alpha below this.
    EXPECT_GE(screen.visual->canvasGroup->alpha, halfway);
    step(4, 0.1f);
    EXPECT_EQ(screen.visual->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(screen.visual->IsShown());
    EXPECT_TRUE(screen.preview->IsShown());
}

TEST_F(ShopScreenTest, AnUnlockWithAutoSelectMovesTheSelectionToTheBallThePreviewAndTheEffect) {
    buildAuthoredShop(0);
    Shop::Show(nullptr);
    // Lets the opening pop finish, so the scale read later belongs to the new model.
    step(3, 0.1f);
    std::vector<std::pair<std::string, bool>> changes;
    Shop::selectionChanged.subscribe([&](Item* item, bool on) { changes.emplace_back(item->Name(), on); });
    Item* ocean = Shop::GetItems(0)[1];
    Shop::UnlockItem(ocean, true, true);
    // The new ball is switched on before the old one is switched off, and listeners see the
    // changes in this order.
    const std::vector<std::pair<std::string, bool>> expected{{"Ball Ocean", true}, {"Ball Classic", false}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(Shop::GetSelectedItem(0), ocean);
    EXPECT_TRUE(highlighted(*tileOf(ocean)));
    EXPECT_FALSE(highlighted(*tileOf(Shop::GetItems(0)[0])));
    EXPECT_TRUE(screen.preview->props->isPlaying());
    // The old model goes, the new one pops from 0.8 over 0.6 s.
    ASSERT_NE(ballModel(), nullptr);
    EXPECT_EQ(ballModel()->name(), "ball_ocean");
    EXPECT_EQ(ballModel()->transform().localScale(), glm::vec3(0.8f));
    step(3, 0.1f);
    // Halfway through 0.6 s the eased share is again 0.25, here of the remaining 0.2: 0.8 + 0.05 =
    // 0.85.
    EXPECT_NEAR(ballModel()->transform().localScale().x, 0.8f + 0.2f * 0.25f, 1e-4f);
    step(3, 0.1f);
    EXPECT_EQ(ballModel()->transform().localScale(), glm::vec3(1.f));
    // The camera was fitted: the ball's radius (0.45) and the rule give half a height of 0.78.
    EXPECT_NEAR(screen.previewCamera->orthographicSize, 2.f * std::sqrt(3.f) * 0.45f / 2.f, 0.01f);
}

TEST_F(ShopScreenTest, AnUnlockMadeBeforeTheShopWasEverOpenedSelectsTheItemAndShowsOnItsTile) {
    buildAuthoredShop(0);
    std::vector<std::pair<std::string, bool>> changes;
    Shop::selectionChanged.subscribe([&](Item* item, bool on) { changes.emplace_back(item->Name(), on); });
    Item* comet = Shop::GetItems(1)[0];
    ASSERT_FALSE(comet->IsMaxedOut());
    // Had a trail been selected, its switching off would have been reported as well, and the list
    // below would be longer.
    ASSERT_EQ(Shop::GetSelectedItem(1), nullptr) << "no trail is owned yet";

    // As the trail popup does at the end of a level, with the shop never shown.
    Shop::UnlockItem(comet, true, true);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"Trail Comet", true}}));
    EXPECT_EQ(Shop::GetSelectedItem(1), comet);

    // The tiles are first shown now, after the unlock, so they have to take their look from the
    // shop's state and not from the change event.
    Shop::Show(Shop::GetCategory(1));
    step(1, 1.f / 60.f);
    UI::ItemVisual* tile = tileOf(comet);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->gameObject().activeInHierarchy());
    EXPECT_TRUE(tile->toggle->interactable()) << "drawn unlocked";
    EXPECT_EQ(tile->icon->sprite.get(), UI::ShopIcons::Find("trail_comet").get());
    EXPECT_TRUE(tile->toggle->isOn());
    EXPECT_TRUE(highlighted(*tile));
    EXPECT_FALSE(highlighted(*tileOf(Shop::GetItems(1)[1])));
}

TEST_F(ShopScreenTest, LockedTilesShowAPlaceholderOrTheirSilhouetteAndCountTheirSteps) {
    for (const bool silhouettes : {false, true}) {
        SCOPED_TRACE(silhouettes);
        Shop::Reset();
        // Each pass starts as a first run: the last pass's unlocks were saved.
        for (const char* file : {ShopRuntimeData::ItemFileName, ShopRuntimeData::PreSelectedItemFileName})
            std::filesystem::remove(DataReader::PathFor(file));
        TestCatalogue test;
        test.addPage(0, 0, "Balls");
        test.addPage(1, 1, "Trails");
        test.addItem(0, 0, Label::Ball, 1);
        // Starts with one of three amounts, so it is still locked but has progress to show.
        test.addItem(0, 1, Label::Ball, 1, 3).icon = "ball_gold";
        test.addItem(0, 2, Label::Ball).icon = "ball_mint";
        test.addItem(1, 100, Label::Trail, 1);
        // Built step by step because the silhouette setting has to be in place before the first
        // frame and the opening draw the tiles.
        Shop::Initialize(test.structure, test.links);
        engine::Canvas& canvas = makeCanvas();
        screen = UI::ShopScreenBuilder::Build(canvas.transform());
        screen.visual->shopVisualData.displayShadowIcon = silhouettes;
        step(1, 1.f / 60.f);
        Shop::Show(nullptr);
        step(1, 1.f / 60.f);
        UI::ItemVisual* gold = tileOf(Shop::GetItems(0)[1]);
        UI::ItemVisual* mint = tileOf(Shop::GetItems(0)[2]);
        EXPECT_TRUE(gold->quantityContainer->activeSelf());
        EXPECT_EQ(gold->quantity->text(), "1/3");
        EXPECT_FALSE(mint->quantityContainer->activeSelf()) << "a one-step item has no counter";
        if (silhouettes) {
            EXPECT_EQ(gold->icon->sprite, UI::ShopIcons::Find("ball_gold"));
            EXPECT_EQ(mint->icon->sprite, UI::ShopIcons::Find("ball_mint"));
            EXPECT_EQ(gold->icon->color, glm::vec4(0, 0, 0, 1));
        } else {
            // Two balls with different icons share one sprite here, so it must be the common
            // placeholder, drawn in its own colours.
            EXPECT_EQ(gold->icon->sprite, mint->icon->sprite);
            EXPECT_EQ(gold->icon->color, glm::vec4(1.f));
        }
        // The preview shows a locked item only with silhouettes, and then in black.
        const engine::GameObject* before = ballModel();
        ASSERT_NE(before, nullptr);
        screen.preview->Show(Shop::GetItems(0)[2]);
        // Without silhouettes a locked item is not shown and the ball in use stays, so the model
        // changes in one pass and not in the other.
        EXPECT_EQ(ballModel() != before, silhouettes);
        EXPECT_EQ(screen.preview->preview3D->color, silhouettes ? glm::vec4(0, 0, 0, 1) : glm::vec4(1.f));

        // The second of three amounts: the counter moves on, but the tile stays locked and cannot
        // be chosen in spite of the auto-select.
        Shop::UnlockItem(gold->item, true, true);
        EXPECT_EQ(gold->quantity->text(), "2/3");
        EXPECT_FALSE(gold->toggle->interactable());
        // The third amount completes it, so the counter goes and the selection takes effect.
        Shop::UnlockItem(gold->item, true, true);
        EXPECT_FALSE(gold->quantityContainer->activeSelf());
        EXPECT_TRUE(gold->toggle->interactable());
        EXPECT_TRUE(gold->toggle->isOn()) << "unlocked with auto-select";
        // White in both passes: the black of the silhouette must be taken off again on unlocking.
        EXPECT_EQ(gold->icon->color, glm::vec4(1.f));
        // Takes this pass's canvas down, so the next one builds its screen on an empty scene.
        engine::FrameLoop::shutdown();
    }
}

}  // namespace
