/*
 * Gives shop screen tests a known starting state, a screen built over either the authored
 * catalogue or one made in code, and a simulated finger to touch it with. SetUp clears the static
 * shop, coin and skin state that would otherwise carry over between tests, and TearDown shuts the
 * frame loop before clearing it again. A test calls one of the two build helpers first; they fill
 * the shared screen field and run one frame. Touch helpers then take points in UI coordinates,
 * such as those from centreOf, and step frames so that the screen reacts.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/CurrencyManager.h"
#include "game/sdkfacade/SdkTestFixture.h"
#include "game/shop/data/Shop.h"
#include "game/shop/data/ShopCatalogue.h"
#include "game/shop/ui/ShopManager.h"
#include "game/shop/ui/ShopScreenBuilder.h"
#include "game/world/SkinObjectLibrary.h"
#include "game/world/WorldTemplates.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

/// A catalogue made in code, for layouts the authored one does not have.
struct TestCatalogue {
    // The links hold raw pointers into configs, so the items sit in a deque: emplace_back there
    // leaves references to earlier items valid, where a growing vector would move them. The
    // catalogue must outlive whatever follows those links.
    Pelkin::Shop::ShopStructure structure;
    std::deque<Pelkin::Shop::ItemConfig> configs;
    Pelkin::Shop::ShopRuntimeData::ConfigLinks links;

    Pelkin::Shop::Page& addPage(std::size_t category, int id, std::string name = "page") {
        // Fills any gap below the wanted index, so addPage(2, 7) on an empty catalogue makes
        // "category 0" to "category 2" and puts the page in the last.
        while (structure.categories.size() <= category)
            structure.categories.push_back({"category " + std::to_string(structure.categories.size()), "", {}});
        auto page = std::make_shared<Pelkin::Shop::Page>();
        page->identifier = id;
        page->name = std::move(name);
        page->payment->usePayment = true;
        page->reward->useReward = true;
        structure.categories[category].pages.push_back(page);
        // An empty item list is registered at once, since addItem looks the page up here and
        // dereferences the result. Call addPage before adding items to that id.
        links.insert(id, {});
        return *page;
    }
    Pelkin::Shop::ItemConfig& addItem(int pageId, int id, Pelkin::Shop::Label kind, double base = 0, double max = 1) {
        Pelkin::Shop::ItemConfig& c = configs.emplace_back();
        c.id = id;
        c.name = "item " + std::to_string(id);
        c.tags = {kind, Pelkin::Shop::Label::Common};
        // Any kind other than Ball gets the trail object.
        const bool ball = kind == Pelkin::Shop::Label::Ball;
        c.icon = c.preview3D = c.skinObject = ball ? "ball_ocean" : "trail_comet";
        c.baseValue = base;
        c.maxValue = max;
        links.find(pageId)->push_back(&c);
        return c;
    }
};

/// A fresh shop, coins, SDK on a recording backend and the skin objects, with
/// helpers to build the shop screen on a canvas and touch it.
class ShopUiTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        Pelkin::Shop::Shop::Reset();
        CurrencyManager::Amount = 0;
        // Points at the backend that useRecording returns, so it is taken again for each test.
        sdk = &useRecording();
        SkinObjectLibrary::Clear();
        WorldTemplates::RegisterSkinObjects();
    }
    void TearDown() override {
        engine::FrameLoop::shutdown();
        Pelkin::Shop::Shop::Reset();
        SkinObjectLibrary::Clear();
        SdkTest::TearDown();
    }

    const Pelkin::Shop::ShopCatalogue& authored() {
        // Loaded on the first call and kept for the rest of the test; tests that stay with a
        // TestCatalogue do not read the file.
        if (!catalogue)
            catalogue = Pelkin::Shop::ShopCatalogue::Load(std::string(WENDRIX_SOURCE_DIR) + "/assets/data/shop.json");
        EXPECT_TRUE(catalogue.has_value());
        return *catalogue;
    }

    engine::Canvas& makeCanvas(glm::ivec2 screen = {1080, 1920}) {
        // The size is set before the canvas exists and the UI is updated after, so the canvas is
        // handed out with one update already done at this size.
        engine::UiSystem::setScreenSize(screen);
        engine::RectTransform& r = engine::RectTransform::create("Canvas");
        engine::Canvas& c = r.gameObject().addComponent<engine::Canvas>();
        engine::UiSystem::update();
        return c;
    }

    /// The shop screen over the authored catalogue, with the game's manager, after the first frame.
    Pelkin::Shop::UI::ShopScreen buildAuthoredShop(int coins) {
        // Coins are set before the manager is added and the first frame runs, so the screen starts
        // from this amount.
        CurrencyManager::Amount = coins;
        engine::Canvas& canvas = makeCanvas();
        screen = Pelkin::Shop::UI::ShopScreenBuilder::Build(canvas.transform());
        badge = &engine::GameObject::create("badge");
        addManager();
        step(1, 1.f / 60.f);
        return screen;
    }
    /// Another game manager (as the next scene load makes), on the same label and badge.
    ShopManager& addManager() {
        // Needs the screen and badge left by buildAuthoredShop. The field moves on to the newest
        // manager; an earlier one is not destroyed here.
        manager = &Pelkin::Shop::UI::ShopScreenBuilder::AddShopManager(engine::GameObject::create("ShopManager"),
                                                                       authored(), screen.coinLabel, badge);
        return *manager;
    }
    std::string screenLabel() const { return screen.coinLabel ? screen.coinLabel->text() : ""; }

    /// The shop screen over a catalogue made in code (no game manager).
    Pelkin::Shop::UI::ShopScreen buildShop(TestCatalogue& test) {
        // The shop is filled by hand because no manager is added on this path, so manager and
        // badge stay null.
        Pelkin::Shop::Shop::Initialize(test.structure, test.links);
        engine::Canvas& canvas = makeCanvas();
        screen = Pelkin::Shop::UI::ShopScreenBuilder::Build(canvas.transform());
        step(1, 1.f / 60.f);
        return screen;
    }

    static glm::vec2 inputPoint(glm::vec2 world) {
        // Input counts y from the opposite edge to the UI, so y is flipped: on a screen 1920 high,
        // world y 1900 becomes 20.
        return {world.x, static_cast<float>(engine::UiSystem::screenSize().y) - world.y};
    }
    // The three helpers share finger id 1, so a test can hold only one touch at a time.
    static void down(glm::vec2 world) { engine::Input::fingerDown(1, inputPoint(world)); }
    static void move(glm::vec2 world) { engine::Input::fingerMove(1, inputPoint(world)); }
    static void up(glm::vec2 world) { engine::Input::fingerUp(1, inputPoint(world)); }
    void tap(glm::vec2 world) {
        // Press and release get a frame each, so the UI sees them as separate events.
        down(world);
        step(1, 1.f / 60.f);
        up(world);
        step(1, 1.f / 60.f);
    }
    /// A drag in `steps` moves one frame apart, then the release.
    void drag(glm::vec2 from, glm::vec2 to, int steps, float dt = 1.f / 60.f) {
        down(from);
        step(1, dt);
        for (int i = 1; i <= steps; ++i) {
            // With 4 steps from x 0 to 100 the finger visits 25, 50, 75 and 100, so the last move
            // lands exactly on the target. The whole drag takes steps + 2 frames, and a larger dt
            // makes it slower.
            move(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            step(1, dt);
        }
        up(to);
        step(1, dt);
    }
    /// Screen centre of a UI rectangle.
    static glm::vec2 centreOf(const engine::Transform& t) {
        // The cast is unchecked, so pass only transforms of UI objects. Corners 0 and 2 are
        // diagonal, and their midpoint is the centre even when the rectangle is rotated.
        const auto corners = static_cast<const engine::RectTransform&>(t).worldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    RecordingBackend* sdk = nullptr;
    Pelkin::Shop::UI::ShopScreen screen;
    std::optional<Pelkin::Shop::ShopCatalogue> catalogue;
    ShopManager* manager = nullptr;
    engine::GameObject* badge = nullptr;
};
