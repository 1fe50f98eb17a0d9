#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shop/data/Catalogue.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/ScrollRectSwipe.h"
#include "game/shop/ui/ShopVisualData.h"

#include <vector>

namespace Pelkin::Shop::UI {

class ShopCategoryButtons;
class ShopPayment;
class ShopPreview;

/// The shop screen's root: builds the category views once the shop is
/// initialised, then shows and hides them on the shop's requests. Hidden
/// means transparent, not interactable and the preview camera off. The screen
/// fades in and out, and a category switch brings the new grid in from the
/// side of its tab.
class ShopVisual : public engine::Component {
public:
    engine::ObjectRef<Pelkin::Visual::UI::ScrollRectSwipe> scrollRect;
    engine::ObjectRef<ShopPayment> shopPayment;
    engine::ObjectRef<ShopPreview> shopPreview;
    /// Parent of the category views; this object when unset.
    engine::ObjectRef<engine::Transform> categoryContainer;
    /// OnClickBack replays this button's click.
    engine::ObjectRef<engine::Button> _referenceNavigationBackButton;
    ShopVisualData shopVisualData;
    /// The preview camera; found among the screen's children when unset.
    engine::ObjectRef<engine::Camera> shopCamera;
    engine::ObjectRef<engine::CanvasGroup> canvasGroup;
    std::vector<ShopCategoryButtons*> shopCategoryButtons;
    std::vector<CategoryVisual*> categories;
    int currentCategoryIndex = 0;
    /// Seconds of the fade when the screen shows and when it hides (0: at once). Taps stop at once when it
    /// hides; the views go only when the fade has ended.
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.25f;
    /// Fades and slides in on a category switch (optional): the grid of the category shown.
    engine::ObjectRef<engine::CanvasGroup> categorySwitchGroup;
    /// Seconds and reference units of that slide.
    float categorySwitchDuration = 0.3f;
    float categorySwitchDistance = 90.f;
    /// Components switched on while the screen is shown and off while it is hidden, so a hidden shop does no
    /// work during a level (the video button's loading look, say).
    std::vector<engine::ObjectRef<engine::Component>> runWhileShown;

    void Subscribe();
    void UnSubscribe();
    void InitializeUI();
    void UpdateVisibility(bool visible);
    void Show() { OnShow(nullptr); }
    void OnShow(Pelkin::Shop::Category* categoryToDisplay);
    void Hide() { OnHide(); }
    void OnHide();
    void OnScrollPageChanged(int pageIndex);
    void OnCategoryChanged(Pelkin::Shop::Category* category, int pageIndex);
    void ChangeShopInteractivity(bool enable);
    void OnClickBack();
    CategoryVisual* CurrentCategory() const;
    bool IsInit() const { return isInit; }
    bool IsShown() const { return shown; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The first-update step; runs early when a request arrives before it.
    void StartStep();
    // The hiding steps that wait for the fade-out: preview, category views, visibility.
    void FinishHide();
    // The new category's grid comes in from the right (`direction` 1) or the left (-1); 0 puts it in place.
    void PlayCategorySwitch(int direction);
    bool isSubscribed = false;
    bool isInit = false;
    bool shown = false;
    engine::SubscriptionId _categoryId = 0, _showId = 0, _hideId = 0, _interactivityId = 0, _pagerId = 0;
    engine::Tween _fadeTween, _switchFadeTween, _switchSlideTween;
    float _switchRestX = 0.f;
};

}  // namespace Pelkin::Shop::UI
