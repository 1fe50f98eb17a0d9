/*
 * Shows the selected item as a model or an icon and animates new models up to full size. Selection
 * events and Show both lead to OnSelectionChanged, which picks between the fixed preview object
 * and a model made for the item. Each display path places the model at its start scale, fits the
 * camera with Update3DPreview and then starts the pop timer. The timer's ticks act on
 * previewInstance, so that reference must be set before the timer starts. Ball and trail are held
 * in separate references, so replacing one leaves the other in place.
 */
#include "game/shop/ui/ShopPreview.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/FillScreen.h"
#include "game/world/SkinObjectLibrary.h"

#include <algorithm>
#include <vector>

namespace Pelkin::Shop::UI {

namespace {

// The iterators come from separate calls to Tags(), so it must return a reference to one and the
// same list.
bool hasTag(const Item& item, Label label) {
    return std::find(item.Tags().begin(), item.Tags().end(), label) != item.Tags().end();
}

}  // namespace

void ShopPreview::Start() {
    _selectionId = Shop::selectionChanged.subscribe([this](Item* i, bool s) { OnSelectionChanged(i, s); });
    _unlockId = Shop::itemUnlocked.subscribe([this](Item* i, bool a) { OnItemUnlocked(i, a); });
    popTimer = std::make_unique<engine::FrameTimer>(popDuration, 0.f);
    // A show that came before the first update (the shop opened at once) stands.
    if (!showRequested) Hide();
}

void ShopPreview::OnDestroy() {
    Shop::selectionChanged.unsubscribe(_selectionId);
    Shop::itemUnlocked.unsubscribe(_unlockId);
    if (popTimer) popTimer->dispose();
}

bool ShopPreview::IsShown() const { return gameObject().activeSelf(); }

void ShopPreview::Show(Item* itemToDisplay) {
    showRequested = true;
    if (!IsShown()) {
        // A ball left from the last showing is destroyed, but the fixed preview object belongs to
        // the scene and is reused.
        if (engine::GameObject* old = previewInstance.get(); old && old != uniquePreview3D.get()) engine::Destroy(*old);
        // An empty reference is also what makes OnSelectionChanged run DisplayUniquePreview again
        // on reopening.
        previewInstance = nullptr;
        // Must come before the selections below, since a pop starts only while the object is
        // active in the hierarchy.
        gameObject().setActive(true);
        // The ball is shown with the trail it runs with: the other categories'
        // selections come first, so the item asked for is the one remembered.
        if (Shop::IsInit() && !uniquePreview3D)
            for (int i = 0; i < static_cast<int>(Shop::GetCategories().size()); ++i)
                if (Item* selected = Shop::GetSelectedItem(i); selected && selected != itemToDisplay)
                    OnSelectionChanged(selected, true);
    }
    OnSelectionChanged(itemToDisplay, true);
}

// The models made for items are kept; the next Show destroys the old ball. The fixed object is
// switched off separately, as it need not be a child of this one.
void ShopPreview::Hide() {
    gameObject().setActive(false);
    if (engine::GameObject* unique = uniquePreview3D.get()) unique->setActive(false);
}

// Plays the effect only; the picture itself changes through OnSelectionChanged.
void ShopPreview::OnItemUnlocked(Item*, bool autoSelect) {
    if (!autoSelect) return;
    if (engine::ParticleSystem* effect = props.get()) effect->play();
}

// Deselections and null items are ignored. The item is remembered even when it is not maxed out
// and so not drawn, which means item can differ from what is on screen. With the fixed object
// already on show there is nothing to rebuild.
void ShopPreview::OnSelectionChanged(Item* selected, bool isSelected) {
    if (!isSelected || !selected) return;
    item = selected;
    if (!item->IsMaxedOut() && !alwaysDisplayPreview) return;
    if (uniquePreview3D) {
        if (!previewInstance) DisplayUniquePreview();
    } else {
        DisplayPreview();
    }
}

// Returns null when the name has no template. The model starts at popStartScale, so it is not seen
// at full size before the first tick; callers must therefore set that scale beforehand.
engine::GameObject* ShopPreview::InstantiateModel(const Item& shown) {
    const engine::Template<engine::GameObject>* model =
        modelLookup ? modelLookup(shown.Preview3D()) : SkinObjectLibrary::Find(shown.Preview3D());
    if (!model) return nullptr;
    engine::GameObject* instance = engine::Instantiate(*model, parent3DInstance.get());
    if (instance) {
        instance->transform().setLocalPosition(glm::vec3(0.f));
        instance->transform().setLocalScale(popStartScale);
    }
    return instance;
}

void ShopPreview::DisplayPreview() {
    if (!item) return;
    const bool hasModel = !item->Preview3D().empty() &&
                          (modelLookup ? modelLookup(item->Preview3D()) : SkinObjectLibrary::Find(item->Preview3D()));
    // A model wins over the icon, but only if there is a raw image to show it in; otherwise the
    // flat image is used when present.
    const bool show3D = hasModel && preview3D;
    const bool show2D = !show3D && preview2D;
    // Black marks an item that is not maxed out, which gets this far only with
    // alwaysDisplayPreview set.
    const glm::vec4 tint = item->IsMaxedOut() || !alwaysDisplayPreview ? glm::vec4(1.f) : glm::vec4(0.f, 0.f, 0.f, 1.f);
    if (engine::RawImage* raw = preview3D.get()) {
        raw->gameObject().setActive(show3D);
        raw->color = tint;
    }
    if (engine::Image* flat = preview2D.get()) {
        flat->gameObject().setActive(show2D);
        flat->color = tint;
    }
    if (show3D) {
        // Zero keeps the timer's present length. Replacing a model sets 0.6 of fadingDuration
        // instead, 0.6 s by default, and starts from 0.8 rather than from the 0 a first model
        // grows from.
        float popTime = 0.f;
        if (hasTag(*item, Label::Ball)) {
            if (engine::GameObject* old = previewInstance.get()) {
                engine::Destroy(*old);
                popStartScale = glm::vec3(0.8f);
                popTime = fadingDuration * 0.6f;
            }
            previewInstance = InstantiateModel(*item);
        } else if (hasTag(*item, Label::Trail)) {
            if (engine::GameObject* old = previewTrailInstance.get()) {
                engine::Destroy(*old);
                popStartScale = glm::vec3(0.8f);
                popTime = fadingDuration * 0.6f;
            }
            previewTrailInstance = InstantiateModel(*item);
            // Only the ball pops; a ribbon drawn at 0.8 scale would look broken.
            if (engine::GameObject* trail = previewTrailInstance.get())
                trail->transform().setLocalScale(glm::vec3(1.f));
        }
        // Runs for a trail as well, but measures the ball, which is the only model held in
        // previewInstance.
        Update3DPreview();
        // With equal start and end scales there is nothing to animate.
        if (gameObject().activeInHierarchy() && popStartScale != popEndScale) RelaunchPopTimer(popTime);
    }
    // Without a lookup the sprite already set on the image stays.
    if (show2D && iconLookup) preview2D->sprite = iconLookup(item->Icon());
}

void ShopPreview::DisplayUniquePreview() {
    engine::GameObject* unique = uniquePreview3D.get();
    if (!unique) return;
    unique->setActive(true);
    popStartScale = glm::vec3(0.8f);
    // Sharing the reference lets the camera fit and the pop timer treat the fixed object like a
    // ball.
    previewInstance = unique;
    if (engine::RawImage* raw = preview3D.get()) {
        raw->gameObject().setActive(true);
        if (alwaysDisplayPreview) raw->color = glm::vec4(0.f, 0.f, 0.f, 1.f);
    }
    if (engine::Image* flat = preview2D.get()) flat->gameObject().setActive(false);
    unique->transform().setLocalPosition(glm::vec3(0.f));
    unique->transform().setLocalScale(popStartScale);
    Update3DPreview();
    if (gameObject().activeInHierarchy()) RelaunchPopTimer(0.f);
}

void ShopPreview::Update3DPreview() {
    engine::GameObject* model = previewInstance.get();
    // With only a trail on show there is no ball to measure; the camera keeps its fit.
    if (!model) return;
    // The fit is taken at scale 1, the size the pop ends at by default. A new model may stand at
    // scale 0, where its box would have no size.
    const glm::vec3 scale = model->transform().localScale();
    model->transform().setLocalScale(glm::vec3(1.f));
    // Measured upright: the preview turns the model, and the box of a turned
    // ball is larger, so the fit would change with the moment of selection.
    const glm::quat rotation = model->transform().rotation();
    model->transform().setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    std::vector<engine::MeshRenderer*> renderers;
    model->getComponentsInChildren(renderers, true);
    engine::Bounds combined;
    for (engine::MeshRenderer* renderer : renderers) combined.encapsulate(renderer->worldBounds());
    FillScreen::RecalculateSize(combined);
    // Rotation and scale are put back, so measuring leaves no trace and a pop can carry on from
    // where it was.
    model->transform().setRotation(rotation);
    model->transform().setLocalScale(scale);
}

// A running pop is not restarted: its ticks read previewInstance afresh and so carry on with a
// model swapped in meanwhile. A positive duration is stored and also holds for later pops that
// pass 0.
void ShopPreview::RelaunchPopTimer(float duration) {
    if (popTimer && popTimer->isRunning()) return;
    if (duration > 0.f) popDuration = duration;
    // The length is given at construction, so a different one needs a new timer. The callbacks are
    // set after this, because a new timer has none.
    if (!popTimer || popTimer->duration() != popDuration) {
        if (popTimer) popTimer->dispose();
        popTimer = std::make_unique<engine::FrameTimer>(popDuration, 0.f);
    }
    popTimer->onTick = [this](engine::FrameTimer& t) { OnPopTimerTick(t); };
    popTimer->onStopped = [this](engine::FrameTimer& t) { OnPopTimerComplete(t); };
    popTimer->start();
}

void ShopPreview::OnPopTimerTick(engine::FrameTimer& timer) {
    engine::GameObject* model = previewInstance.get();
    if (!model) return;
    // The lower bound on the duration avoids a division by zero.
    const float t = std::clamp(timer.elapsed() / std::max(timer.duration(), 0.0001f), 0.f, 1.f);
    // Squaring t makes the growth start slowly: from 0.8 to 1, half the time gives 0.8 + 0.2 ×
    // 0.25 = 0.85.
    model->transform().setLocalScale(popStartScale + (popEndScale - popStartScale) * (t * t));
}

void ShopPreview::OnPopTimerComplete(engine::FrameTimer& timer) {
    // The last tick may fall short of t = 1, so the end scale is set exactly.
    if (engine::GameObject* model = previewInstance.get()) model->transform().setLocalScale(popEndScale);
    timer.dispose();
    // The next model grows from nothing unless it replaces another, in which case DisplayPreview
    // sets 0.8 again.
    popStartScale = glm::vec3(0.f);
}

}  // namespace Pelkin::Shop::UI
