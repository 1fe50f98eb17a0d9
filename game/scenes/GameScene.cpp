#include "game/scenes/GameScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SdfIcons.h"
#include "game/chestroom/ChestRoomBuilder.h"
#include "game/chestroom/ChestRoomKeysManager.h"
#include "game/chestroom/KeyBuilder.h"
#include "game/chestroom/KeyCanvas.h"
#include "game/chestroom/RVLoadingSprite.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneManagerTav.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/OldGenericRewardAnimator.h"
#include "game/screens/RewardWidgets.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/ScreenLinks.h"
#include "game/shop/data/ShopCatalogue.h"
#include "game/shop/ui/ShopIcons.h"
#include "game/shop/ui/ShopManager.h"
#include "game/shop/ui/ShopScreenBuilder.h"
#include "game/world/CameraController.h"
#include "game/world/FXPoolManager.h"
#include "game/world/FeedbackTemplates.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelTables.h"
#include "game/world/PlayerController.h"
#include "game/world/PlayerScoreDisplay.h"
#include "game/world/SoundManager.h"
#include "game/world/TubeController.h"
#include "game/world/WorldTemplates.h"

#include <optional>

using engine::GameObject;

void GameScene::Register() {
    engine::SceneManager::registerScene(SceneManagerTav::GameSceneName, [](engine::Scene&) { Build(); });
}

void GameScene::PrepareContent() {
    engine::SoundBank::synthesizeInBackground();
    WorldTemplates::PrepareContent();
    engine::SdfIcons::prepareInBackground();
    Pelkin::Shop::UI::ShopIcons::Prepare();
}

void GameScene::LinkScreens() {
    using namespace Pelkin::Meta::RVModules;
    // Links already set (tests) are kept.
    if (!ScreenLinks::TryOpenChestRoom)
        ScreenLinks::TryOpenChestRoom = [](std::function<void()> onClose) {
            ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
            return keys && keys->TryOpenChestRoom(std::move(onClose));
        };
    if (!ScreenLinks::AnimateCurrency)
        ScreenLinks::AnimateCurrency = [](int quantity, int steps, engine::RectTransform& origin,
                                          engine::RectTransform& destination, float width, float height, bool useText,
                                          bool useCurrency, std::function<void()> onCoinArrived,
                                          std::function<void()> onComplete, float delay, engine::Transform* parent,
                                          float scatterRadius, engine::SpritePtr icon) {
            OldGenericRewardAnimator* animator = OldGenericRewardAnimator::Instance();
            if (!animator) {
                // Without the animator the coins still count: the flight only shows them arriving.
                for (int i = 0; i < quantity; ++i)
                    if (onCoinArrived) onCoinArrived();
                if (onComplete) onComplete();
                return;
            }
            animator->AnimateCurrency(quantity, steps, origin, destination, {width, height}, useText, useCurrency,
                                      std::move(onCoinArrived), std::move(onComplete), delay, parent, scatterRadius,
                                      std::move(icon));
        };
    if (!ScreenLinks::DecorateRewardedButton)
        ScreenLinks::DecorateRewardedButton = [](engine::Button& button, engine::Image& picture) {
            auto& loading = button.gameObject().addComponent<RVLoadingSprite>();
            loading.loadingSprite = ChestRoomBuilder::LoadingSprite();
            loading.defaultImage = &picture;
            loading.buttonRV = &button;
        };
}

namespace {

// The authored catalogue, read once per run: the shop keeps pointers into it for the whole run.
const Pelkin::Shop::ShopCatalogue* Catalogue() {
    static const std::optional<Pelkin::Shop::ShopCatalogue> catalogue =
        Pelkin::Shop::ShopCatalogue::Load("data/shop.json");
    return catalogue ? &*catalogue : nullptr;
}

}  // namespace

const LevelTables& GameScene::AuthoredTables() {
    // Read once per file and run: every level is generated from the same tables, and a scene load should not
    // wait on the disk.
    static std::string readFrom;
    static std::optional<LevelTables> read;
    const std::string path = LevelTablesPath.empty() ? "data/level_tables.json" : LevelTablesPath;
    if (const std::string from = engine::AssetFolder() + "|" + path; from != readFrom) {
        readFrom = from;
        read = LevelTables::Load(path);  // a failure is logged with the file's name
    }
    return read ? *read : LevelTables::BuiltIn();
}

ShopManager* GameScene::AddShop() {
    const Pelkin::Shop::ShopCatalogue* catalogue = Catalogue();
    if (!catalogue) return nullptr;  // the load said why; the game runs without a shop
    return &Pelkin::Shop::UI::ShopScreenBuilder::AddShopManager(GameObject::create("ShopManager"), *catalogue, nullptr,
                                                                nullptr);
}

void GameScene::BuildShopScreen(ShopManager& shop, UIManager& screens) {
    // Its own canvas above the screens.
    engine::RectTransform& root = engine::RectTransform::create("ShopCanvas");
    root.gameObject().addComponent<engine::Canvas>().sortOrder = 10;
    Pelkin::Shop::UI::ShopScreen screen = Pelkin::Shop::UI::ShopScreenBuilder::Build(root);
    shop._currencyLabel = screen.coinLabel;
    // The menu's shop button carries the badge; the manager sets it from its first update on.
    if (MenuScreen* menu = screens._menuScreen.get()) shop._notificationShop = menu->_shopBadge;
    // The video button spins the loading picture in place of its camera while no video is ready, as every
    // rewarded button does; the button's own answer to the video's availability keeps it off meanwhile. Only
    // while the shop is shown: the spinner would otherwise turn, unseen, through every level.
    Pelkin::Shop::UI::ButtonReward* watch = screen.payment ? screen.payment->rewardButton.get() : nullptr;
    if (ScreenLinks::DecorateRewardedButton && watch && watch->button && watch->icon) {
        ScreenLinks::DecorateRewardedButton(*watch->button, *watch->icon);
        if (auto* loading = watch->button->gameObject().getComponent<Pelkin::Meta::RVModules::RVLoadingSprite>())
            screen.visual->runWhileShown.push_back(loading);
    }
    // The shop's back button goes back the menu's way, so the menu knows its shop has closed.
    GameObject& back = GameObject::create("ShopBackToMenu", &root);
    back.setActive(false);
    engine::ObjectRef<MenuScreen> menu = screens._menuScreen;
    engine::Button& backToMenu = back.addComponent<engine::Button>();
    backToMenu.onClick.add([menu] {
        if (menu) menu->OnMenuPressed();
    });
    screen.visual->_referenceNavigationBackButton = &backToMenu;
}

void GameScene::Build() {
    engine::RenderSettings& rs = engine::RenderSettings::current();
    rs.ambient = {0.66f, 0.68f, 0.74f};
    rs.fogColor = {0.86f, 0.89f, 0.97f};
    rs.fogStart = 35.f;
    rs.fogEnd = 150.f;
    GameObject& light = GameObject::create("Light");
    light.transform().setLocalEulerAngles({55.f, -25.f, 0.f});
    light.addComponent<engine::Light>().intensity = 0.45f;

    // Each part is a phase of WENDRIX_TRACE's start-up log.
    std::optional<engine::TracePhase> phase(std::in_place, "scene/sound");
    // The sound service outlives scene loads; a second one would remove itself, so make it only once.
    if (!SoundManager::Instance()) {
        if (!engine::SoundBank::has("coin")) engine::SoundBank::synthesize();
        GameObject& sound = GameObject::create("SoundManager");
        sound.addComponent<engine::AudioSource>();
        FeedbackTemplates::AssignSounds(sound.addComponent<SoundManager>());
    }
    phase.emplace("scene/skins");
    WorldTemplates::RegisterSkinObjects();

    // The shop before the ball: the ball dresses itself from the shop's selection.
    phase.emplace("scene/shop");
    ShopManager* shop = AddShop();

    // The ball first: the tube follows it from its own set-up on.
    phase.emplace("scene/player");
    PlayerController& player = WorldTemplates::BuildPlayer();
    WorldTemplates::BuildCamera(player);
    phase.emplace("scene/tube");
    WorldTemplates::AssignTube(GameObject::create("Tube").addComponent<TubeController>());
    // Keys for the chest room: the manager exists before the level asks it for a key.
    phase.emplace("scene/keys");
    using namespace Pelkin::Meta::RVModules;
    KeyBuilder::AssignDefaults(GameObject::create("ChestRoomKeys").addComponent<ChestRoomKeysManager>());
    engine::Instantiate(KeyBuilder::KeyCanvasTemplate(), nullptr);
    phase.emplace("scene/level");
    WorldTemplates::AssignLevelData(GameObject::create("Level").addComponent<LevelManager>(), AuthoredTables());
    FeedbackTemplates::AssignEffects(GameObject::create("FXPool").addComponent<FXPoolManager>());

    phase.emplace("scene/screens");
    LinkScreens();
    UIManager& screens = ScreenBuilders::BuildScreens();
    if (shop) BuildShopScreen(*shop, screens);
    RewardWidgets::BuildRewardAnimator();
    phase.reset();

    auto& game = GameObject::create("GameManager").addComponent<GameManager>();
    game._playerScoreDisplay = &WorldTemplates::BuildPlayerScoreDisplay(player).gameObject();
}
