#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "game/shop/data/Catalogue.h"

namespace Pelkin::Shop::UI {

/// The page's message beside its buttons; it narrows by a button's width for each button shown.
class MessageViewer : public engine::Component {
public:
    engine::ObjectRef<engine::Label> text;
    engine::ObjectRef<engine::LayoutElement> layoutElement;
    /// The layout's preferred width at start (-1 until then).
    float initialWidth = -1.f;
    float buttonWidth = 350.f;

    void UpdateVisual(Page* page);
    void UpdateText(Page* page);

protected:
    void Start() override;
};

}  // namespace Pelkin::Shop::UI
