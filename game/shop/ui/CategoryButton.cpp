/*
 * Drives one tab from the shop-wide categoryChanged event. A click only asks the shop to show the
 * category; the look and the interactable state follow the event, so the tabs agree whoever opened
 * it. _selection holds the current blend, which the tween moves and ApplyLook turns into colours.
 */
#include "game/shop/ui/CategoryButton.h"

#include "game/shop/data/Shop.h"

namespace Pelkin::Shop::UI {

void CategoryButton::Init(Category* newCategory) {
    category = newCategory;
    if (!category) return;
    if (engine::Label* t = title.get()) t->setText(category->name);
    if (engine::Image* i = icon.get(); i && iconLookup)
        if (engine::SpritePtr sprite = iconLookup(category->icon)) i->sprite = std::move(sprite);
    if (engine::Button* b = button.get()) {
        // Init can run again on the same tab: dropping the old listener keeps one click from
        // opening the category twice, and the subscription below is made only once.
        if (_clickId) b->onClick.remove(_clickId);
        _clickId = b->onClick.add([this] { ShowCategory(); });
    }
    if (face) ApplyLook(_selection);
    if (!_categorySubscription)
        _categorySubscription =
            Shop::categoryChanged.subscribe([this](Category* c, int page) { OnCategoryChanged(c, page); });
}

void CategoryButton::ShowCategory() { Shop::Show(category); }

void CategoryButton::OnCategoryChanged(Category* newCategory, int) {
    if (engine::Button* b = button.get()) b->setInteractable(newCategory != category);
    // Closing the shop names no category: the tabs keep their looks for the next opening.
    if (!newCategory || !face) return;
    const float target = newCategory == category ? 1.f : 0.f;
    // The old tween must stop before anything else writes the blend. A new one starts from the
    // current value, so a tab caught at 0.4 goes on from 0.4 without a jump.
    _lookTween.kill();
    if (_selection == target) {
        ApplyLook(target);
        return;
    }
    _lookTween = engine::Tween::to(
                     this, [this] { return _selection; }, [this](float v) { ApplyLook(v); }, target, lookDuration)
                     .setEase(engine::Ease::OutCubic);
}

void CategoryButton::ApplyLook(float selection) {
    _selection = selection;
    auto mix = [selection](glm::vec4 idle, glm::vec4 selected) { return glm::mix(idle, selected, selection); };
    if (engine::Image* f = face.get()) f->color = mix(idleLook.face, selectedLook.face);
    if (engine::Image* e = edge.get()) e->color = mix(idleLook.edge, selectedLook.edge);
    if (engine::Label* t = title.get()) t->color = mix(idleLook.title, selectedLook.title);
    if (engine::Image* i = icon.get()) i->color = mix(idleLook.icon, selectedLook.icon);
}

void CategoryButton::OnDestroy() {
    _lookTween.kill();
    if (engine::Button* b = button.get(); b && _clickId) b->onClick.remove(_clickId);
    Shop::categoryChanged.unsubscribe(_categorySubscription);
}

}  // namespace Pelkin::Shop::UI
