/*
 * Runs the shop screen's life: it builds one view per category, then opens, closes and switches
 * categories in answer to the shop's events. Setup can be put off, because showing or hiding
 * retries it until the shop data is ready. Opening takes effect at once and only the picture
 * fades, while closing cuts input first and does its real clean-up when the fade ends. The `shown`
 * flag and the current category index tie these paths together, deciding whether a request is an
 * arrival, a tab switch or a repeated hide.
 */
#include "game/shop/ui/ShopVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ShopCategoryButtons.h"
#include "game/shop/ui/ShopPayment.h"
#include "game/shop/ui/ShopPreview.h"

namespace Pelkin::Shop::UI {

void ShopVisual::Start() { StartStep(); }

// May run several times. If the shop is not ready at Start, this only subscribes, and a later show
// or hide request finishes the job; isInit keeps the views from being built twice.
void ShopVisual::StartStep() {
    Subscribe();
    if (Shop::IsInit() && !isInit) {
        isInit = true;
        InitializeUI();
        UpdateVisibility(false);
    }
}

void ShopVisual::Subscribe() {
    // A second subscription would overwrite the stored ids, and the first set could then no longer
    // be removed.
    if (isSubscribed) return;
    isSubscribed = true;
    _categoryId =
        Shop::categoryChanged.subscribe([this](Pelkin::Shop::Category* c, int p) { OnCategoryChanged(c, p); });
    _showId = Shop::askToShow.subscribe([this](Pelkin::Shop::Category* c) { OnShow(c); });
    _hideId = Shop::askToHide.subscribe([this] { OnHide(); });
    _interactivityId = Shop::askForInteractivityUpdate.subscribe([this](bool e) { ChangeShopInteractivity(e); });
}

void ShopVisual::UnSubscribe() {
    Shop::categoryChanged.unsubscribe(_categoryId);
    Shop::askToShow.unsubscribe(_showId);
    Shop::askToHide.unsubscribe(_hideId);
    Shop::askForInteractivityUpdate.unsubscribe(_interactivityId);
    if (auto* pager = scrollRect.get()) pager->OnPageChanged.unsubscribe(_pagerId);
    isSubscribed = false;
}

void ShopVisual::OnDestroy() {
    UnSubscribe();
    // The fade's completion callback captures this object, so it must not run after destruction.
    _fadeTween.kill();
    _switchFadeTween.kill();
    _switchSlideTween.kill();
}

void ShopVisual::InitializeUI() {
    if (auto* pager = scrollRect.get())
        _pagerId = pager->OnPageChanged.subscribe([this](int i) { OnScrollPageChanged(i); });
    engine::Transform* container = categoryContainer ? categoryContainer.get() : &transform();
    for (Pelkin::Shop::Category* category : Shop::GetCategories()) {
        CategoryVisual* view = engine::Instantiate(shopVisualData.categoryTemplate, container);
        if (!view) continue;
        view->Init(category, shopVisualData.displayShadowIcon);
        view->SetIsActive(false);
        categories.push_back(view);
    }
    if (!canvasGroup) canvasGroup = getComponent<engine::CanvasGroup>();
    if (!shopCamera) shopCamera = gameObject().getComponentInChildren<engine::Camera>(true);
    shopCategoryButtons.clear();
    // Searches from the top of the hierarchy, inactive objects included, so tab rows outside this
    // object are found too. They are initialised only now that `categories` is full.
    transform().root().gameObject().getComponentsInChildren(shopCategoryButtons, true);
    for (ShopCategoryButtons* buttons : shopCategoryButtons) buttons->Init(categories);
    if (ShopPayment* payment = shopPayment.get()) payment->Init(categories);
    if (ShopPreview* preview = shopPreview.get()) preview->Init(shopVisualData.displayShadowIcon);
    // The resting position is read once, before any slide. Reading it in mid-slide would make the
    // grid drift with each interrupted switch.
    if (engine::CanvasGroup* grid = categorySwitchGroup.get())
        if (auto* r = dynamic_cast<engine::RectTransform*>(&grid->transform())) _switchRestX = r->anchoredPosition().x;
}

void ShopVisual::UpdateVisibility(bool visible) {
    // Stops a running fade-out first; its completion would otherwise hide a shop that has just
    // been reopened.
    _fadeTween.kill();
    shown = visible;
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = visible ? 1.f : 0.f;
        group->interactable = visible;
        group->blocksRaycasts = visible;
    }
    if (engine::Camera* camera = shopCamera.get()) camera->setEnabled(visible);
    for (const engine::ObjectRef<engine::Component>& part : runWhileShown)
        if (engine::Component* component = part.get()) component->setEnabled(visible);
}

void ShopVisual::OnShow(Pelkin::Shop::Category* categoryToDisplay) {
    if (!isInit) StartStep();
    if (!isInit || categories.empty()) return;
    const bool arriving = !shown;
    const int previousCategoryIndex = currentCategoryIndex;
    // Taps and the preview at once; the picture fades in from where a fade-out may have left it.
    const float alpha = canvasGroup ? canvasGroup->alpha : 1.f;
    // This sets alpha to 1, so the value saved above is put back before the fade. Reopening
    // halfway through a fade-out, at 0.4 say, continues from 0.4 to 1 without a jump.
    UpdateVisibility(true);
    if (engine::CanvasGroup* group = canvasGroup.get(); group && arriving && fadeInDuration > 0.f && alpha < 1.f) {
        group->alpha = alpha;
        _fadeTween = engine::tweenAlpha(*group, 1.f, fadeInDuration).setEase(engine::Ease::OutCubic);
    }
    // A null or unknown category keeps the current one; an unknown one is also logged.
    if (categoryToDisplay) {
        bool found = false;
        for (int i = 0; i < static_cast<int>(categories.size()); ++i)
            if (categories[i]->Category == categoryToDisplay) {
                currentCategoryIndex = i;
                found = true;
            }
        if (!found) engine::Log::error("ShopVisual: no view for category \"{}\"", categoryToDisplay->name);
    }
    CategoryVisual* current = CurrentCategory();
    auto* pager = scrollRect.get();
    // The pager needs the new category's content before it is told which page to go to.
    if (pager) pager->content = dynamic_cast<engine::RectTransform*>(&current->transform());
    Shop::NotifyCategoryChanged(current->Category, current->CurrentPageIndex);
    if (pager)
        pager->ChangePage(current->CurrentPageIndex, true);
    else
        current->ChangePage(current->CurrentPageIndex);
    if (ShopPreview* preview = shopPreview.get()) preview->Show(current->GetUsedItem());
    // Going from tab 0 to tab 2 gives direction 1, and back gives -1. An arriving shop gets 0,
    // since the whole screen already fades in.
    const bool switched = !arriving && currentCategoryIndex != previousCategoryIndex;
    PlayCategorySwitch(switched ? (currentCategoryIndex > previousCategoryIndex ? 1 : -1) : 0);
}

void ShopVisual::OnHide() {
    if (!isInit) StartStep();
    if (!isInit || categories.empty()) return;
    engine::CanvasGroup* group = canvasGroup.get();
    // A second hide during the fade finds `shown` false and finishes at once. FinishHide kills the
    // tween, so its completion does not follow.
    const bool fading = shown && group && fadeOutDuration > 0.f;
    if (!fading) {
        FinishHide();
        return;
    }
    // Closed for the player at once: no taps, and what lies below takes them during the fade.
    shown = false;
    group->interactable = false;
    group->blocksRaycasts = false;
    _fadeTween.kill();
    _fadeTween = engine::tweenAlpha(*group, 0.f, fadeOutDuration).setEase(engine::Ease::InCubic).OnComplete([this] {
        FinishHide();
    });
}

// Runs after the fade, so the preview and its camera stay live while the picture is still visible.
// The null category tells listeners that none is open.
void ShopVisual::FinishHide() {
    if (ShopPreview* preview = shopPreview.get()) preview->Hide();
    Shop::NotifyCategoryChanged(nullptr, CurrentCategory()->CurrentPageIndex);
    UpdateVisibility(false);
}

void ShopVisual::PlayCategorySwitch(int direction) {
    engine::CanvasGroup* grid = categorySwitchGroup.get();
    if (!grid) return;
    auto* r = dynamic_cast<engine::RectTransform*>(&grid->transform());
    _switchFadeTween.kill();
    _switchSlideTween.kill();
    const bool animate = direction != 0 && categorySwitchDuration > 0.f;
    // Without animation this restores full alpha and the resting position, so a killed tween
    // cannot leave the grid half faded. Otherwise direction 1 starts it to the right of rest and
    // -1 to the left.
    grid->alpha = animate ? 0.f : 1.f;
    if (r)
        r->setAnchoredPosition(
            {_switchRestX + (animate ? direction * categorySwitchDistance : 0.f), r->anchoredPosition().y});
    if (!animate) return;
    _switchFadeTween = engine::tweenAlpha(*grid, 1.f, categorySwitchDuration).setEase(engine::Ease::OutCubic);
    if (r)
        _switchSlideTween =
            engine::tweenAnchoredPositionX(*r, _switchRestX, categorySwitchDuration).setEase(engine::Ease::OutCubic);
}

void ShopVisual::OnScrollPageChanged(int pageIndex) {
    if (CategoryVisual* current = CurrentCategory()) current->ChangePage(pageIndex);
}

void ShopVisual::OnCategoryChanged(Pelkin::Shop::Category* category, int) {
    if (!category) return;
    // With no second page to swipe to, the pager is clamped rather than elastic.
    if (auto* pager = scrollRect.get())
        pager->movementType =
            category->pages.size() < 2 ? engine::MovementType::Clamped : engine::MovementType::Elastic;
}

void ShopVisual::ChangeShopInteractivity(bool enable) {
    // blocksRaycasts stays as it was, so a disabled shop still keeps taps from reaching what lies
    // beneath.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = enable;
    if (auto* pager = scrollRect.get()) pager->m_Interactable = enable;
}

void ShopVisual::OnClickBack() {
    if (engine::Button* back = _referenceNavigationBackButton.get()) back->onClick.invoke();
}

CategoryVisual* ShopVisual::CurrentCategory() const {
    if (currentCategoryIndex < 0 || currentCategoryIndex >= static_cast<int>(categories.size())) return nullptr;
    return categories[static_cast<std::size_t>(currentCategoryIndex)];
}

}  // namespace Pelkin::Shop::UI
