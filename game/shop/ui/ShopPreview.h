#pragma once

#include "engine/async/FrameTimer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/shop/data/Item.h"

#include <functional>
#include <memory>
#include <string>

namespace Pelkin::Shop::UI {

/// The big picture of the selected item above the grid: its 3D model (ball
/// and trail together) rendered by the preview camera into a raw image, or
/// its icon when it has none. New models pop in by scaling up.
class ShopPreview : public engine::Component {
public:
    using ModelLookup = std::function<const engine::Template<engine::GameObject>*(const std::string&)>;
    using IconLookup = std::function<engine::SpritePtr(const std::string&)>;

    engine::ObjectRef<engine::Transform> parent3DInstance;
    engine::ObjectRef<engine::Image> preview2D;
    engine::ObjectRef<engine::RawImage> preview3D;
    /// Base of the replacement pop time (× 0.6).
    float fadingDuration = 1.f;
    /// A fixed preview object used instead of per-item models (optional).
    engine::ObjectRef<engine::GameObject> uniquePreview3D;
    /// Played when an unlock auto-selects an item.
    engine::ObjectRef<engine::ParticleSystem> props;
    engine::ObjectRef<engine::GameObject> previewInstance;
    engine::ObjectRef<engine::GameObject> previewTrailInstance;
    glm::vec3 popStartScale{0.f};
    glm::vec3 popEndScale{1.f};
    Item* item = nullptr;
    bool alwaysDisplayPreview = false;
    /// Model templates by an item's preview name (scene data; the skin objects by default).
    ModelLookup modelLookup;
    /// Icon sprites by an item's icon name (scene data).
    IconLookup iconLookup;

    void Init(bool displayShadowPreview) { alwaysDisplayPreview = displayShadowPreview; }
    void Show(Item* itemToDisplay);
    void Hide();
    bool IsShown() const;
    void OnItemUnlocked(Item* unlocked, bool autoSelect);
    void OnSelectionChanged(Item* selected, bool isSelected);
    void DisplayPreview();
    void DisplayUniquePreview();
    /// Fits the preview camera to the ball model.
    void Update3DPreview();
    void RelaunchPopTimer(float duration);
    engine::FrameTimer* PopTimer() const { return popTimer.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPopTimerTick(engine::FrameTimer& timer);
    void OnPopTimerComplete(engine::FrameTimer& timer);
    engine::GameObject* InstantiateModel(const Item& shown);
    std::unique_ptr<engine::FrameTimer> popTimer;
    float popDuration = 0.2f;
    bool showRequested = false;
    engine::SubscriptionId _selectionId = 0, _unlockId = 0;
};

}  // namespace Pelkin::Shop::UI
