#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Label.h"
#include "game/shop/data/Catalogue.h"

namespace Pelkin::Shop::UI {

/// The shop's title: the current page's name; its row hides for an unnamed page.
class ShopTitle : public engine::Component {
public:
    engine::ObjectRef<engine::Label> title;

    void OnPageChanged(Page* page, Category* category);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId _subscription = 0;
};

}  // namespace Pelkin::Shop::UI
