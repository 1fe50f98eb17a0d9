#pragma once

#include "engine/async/FrameTimer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/AnimationCurve.h"
#include "game/shop/data/Catalogue.h"
#include "game/shop/data/Item.h"
#include "game/shop/ui/ButtonPayment.h"
#include "game/shop/ui/ButtonReward.h"
#include "game/shop/ui/MessageViewer.h"

#include <memory>
#include <vector>

namespace Pelkin::Shop::UI {

class CategoryVisual;
class PageVisual;

/// The roulette's timing: the hop interval over normalised time, and its length.
struct ShopPurchaseData {
    engine::AnimationCurve tickRateCurve = engine::AnimationCurve::linear(0.f, 0.05f, 1.f, 0.3f);
    float duration = 2.f;
};

/// The panel under the current page: keeps its buttons and message in step
/// with the page and runs the purchase — payment, optional roulette over the
/// locked tiles, unlock of the page's pre-selected item.
class ShopPayment : public engine::Component {
public:
    engine::ObjectRef<ButtonReward> rewardButton;
    engine::ObjectRef<ButtonPayment> paymentButton;
    engine::ObjectRef<MessageViewer> message;
    ShopPurchaseData shopPurchaseData;
    std::vector<CategoryVisual*> categories;
    std::vector<Item*> currentItems;
    std::unique_ptr<engine::FrameTimer> effectTimer;
    PageVisual* currentPage = nullptr;
    int unlockedItems = 0;
    int boughtItems = 0;

    void Init(const std::vector<CategoryVisual*>& categoryViews) { categories = categoryViews; }
    void OnPageChanged(Page* page, Category* category);
    void SetCurrentPage(Page* page);
    void CalculateUnlockedItems();
    void UpdateVisual();
    void OnPaymentSucceeded(Page* page);
    void OnRewardSucceeded(Page* page);
    void LaunchUnlockAnimation();
    void OnPlayTick(engine::FrameTimer& timer);
    void OnPlayComplete(engine::FrameTimer& timer);
    void UnlockItem();
    /// Whether the roulette is running.
    bool IsRouletteRunning() const { return effectTimer && effectTimer->isRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::SubscriptionId _pageId = 0, _paymentId = 0, _rewardId = 0;
};

}  // namespace Pelkin::Shop::UI
