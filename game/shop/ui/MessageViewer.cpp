/*
 * Shows a page's message and narrows its layout to leave room for the payment and reward buttons,
 * starting from a width remembered once.
 */
#include "game/shop/ui/MessageViewer.h"

#include "engine/core/GameObject.h"

namespace Pelkin::Shop::UI {

void MessageViewer::Start() {
    if (engine::LayoutElement* layout = layoutElement.get(); layout && initialWidth < 0.f)
        initialWidth = layout->preferredWidth;
}

void MessageViewer::UpdateVisual(Page* page) {
    gameObject().setActive(true);
    UpdateText(page);
}

void MessageViewer::UpdateText(Page* page) {
    if (!page) return;
    if (engine::LayoutElement* layout = layoutElement.get()) {
        if (initialWidth < 0.f) initialWidth = layout->preferredWidth;
        // Subtracts from the remembered width, not the current one, so repeated calls do not keep
        // shrinking it: 1000 with both 350-wide buttons gives 300 every time.
        float width = initialWidth;
        if (page->payment->usePayment) width -= buttonWidth;
        if (page->reward->useReward) width -= buttonWidth;
        layout->preferredWidth = width;
    }
    if (engine::Label* t = text.get()) t->setText(page->message->text);
}

}  // namespace Pelkin::Shop::UI
