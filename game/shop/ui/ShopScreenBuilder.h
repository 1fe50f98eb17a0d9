#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/shop/data/ShopCatalogue.h"
#include "game/shop/ui/ShopPayment.h"
#include "game/shop/ui/ShopPreview.h"
#include "game/shop/ui/ShopVisual.h"

class ShopManager;

namespace Pelkin::Shop::UI {

/// What the shop screen builder made, for the scene builder to wire.
struct ShopScreen {
    ShopVisual* visual = nullptr;
    ShopPreview* preview = nullptr;
    ShopPayment* payment = nullptr;
    Pelkin::Visual::UI::ScrollRectSwipe* pager = nullptr;
    /// The coin counter in the shop's top bar (give it to ShopManager as its label).
    engine::Label* coinLabel = nullptr;
    /// Closes the shop: replays `visual->_referenceNavigationBackButton`, or hides the shop when none is set.
    engine::Button* backButton = nullptr;
    /// The preview's 3D rig (camera, model parent, effect), far from the level.
    engine::GameObject* previewRig = nullptr;
    engine::Camera* previewCamera = nullptr;
    engine::RenderTexturePtr previewTexture;
};

/// Builds the shop screen in code with the game's look.
class ShopScreenBuilder {
public:
    /// Placement the shop's reward button shows its videos for.
    static constexpr const char* RewardPlacement = "RV_ShopReward";
    /// Where the preview rig sits in the world: far below the tube so neither camera sees the other's scene.
    static constexpr glm::vec3 PreviewRigPosition{0.f, -500.f, 0.f};
    /// Units per second the preview's ball and camera travel, so the trail streams out behind the ball.
    static constexpr float PreviewRunSpeed = 14.f;

    /// The whole screen as a full-size child of `canvas`, hidden until the shop is shown.
    static ShopScreen Build(engine::Transform& canvas);
    /// Adds the game's shop manager to `host`, reading `catalogue` (which must outlive the shop).
    static ShopManager& AddShopManager(engine::GameObject& host, const ShopCatalogue& catalogue,
                                       engine::Label* currencyLabel, engine::GameObject* notificationBadge);
};

}  // namespace Pelkin::Shop::UI
