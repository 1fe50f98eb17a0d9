/*
 * Sizes root canvases, runs layouts, builds the UI's draw list and routes pointers, all over one
 * shared state object. Registering a canvas installs the frame hooks and the input listener. After
 * LateUpdate, update() fits the root canvases to the stored screen size and only then runs the
 * layouts, which depend on it; the overlay stores the current size, builds the list and hands it
 * to the backend. Drawing and hit testing walk the same layers in the same order with the same
 * inherited state, so the graphic drawn last wins the hit. Pointer events meet in a slot per
 * pointer id, taken on press.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// One pointer's press, from Down until a DragEnd or Click clears it. The up and click handlers are
// looked up at press time and the drag handler when a drag begins, so Up and Drag reach the same
// component wherever the pointer has moved by then.
struct PointerSlot {
    bool used = false;
    std::int64_t id = 0;
    ObjectRef<GameObject> pressed;
    // Set on Up. The slot stays in use, because a Click that follows still needs `clickHandler`,
    // but slotFor() may give it to a new press once no unused slot is left.
    bool released = false;
    ObjectRef<Component> downHandler;
    ObjectRef<Component> upHandler;
    ObjectRef<Component> clickHandler;
    ObjectRef<Component> dragHandler;
};

// The layout work under one layer, in walk order (an object's fitters, then its
// groups, then its children). Only objects with layout components take part, so
// a frame never visits the labels and images of a subtree without any; the
// list is found again only after the scene's structure changed.
struct LayoutPlan {
    // The layer `steps` was found for. Plans are matched to layers by position, so when the draw
    // order changes, the mismatch here forces a new search.
    Canvas* layer = nullptr;
    std::uint64_t seenAt = 0;
    std::vector<UiComponent*> steps;
};

struct UiState {
    // Holds until setScreenSize() or the overlay brings another size; both ignore a size that is
    // zero or negative on either axis.
    glm::ivec2 screen{1080, 1920};
    std::vector<LayoutPlan> plans;
    // Each registered canvas with its rectangle and whether it is a root, as of
    // `canvasesSeenAt` (0: the list changed).
    struct CanvasInfo {
        Canvas* canvas;
        RectTransform* rect;
        bool root;
    };
    std::vector<CanvasInfo> canvasInfo;
    std::uint64_t canvasesSeenAt = 0;
    // In order of registration, which also decides the draw order of layers with equal sort
    // orders.
    std::vector<Canvas*> canvases;
    // Refilled by update(), buildDrawList() and raycast() through collectLayers(), so its content
    // is good only until the next of these calls.
    std::vector<Canvas*> layers;
    UiRenderBackend* backend = nullptr;
    UiDrawList frameList;
    bool hooksInstalled = false;
    int inputListener = -1;
    std::array<PointerSlot, 10> pointers;
};

UiState& ui() {
    static UiState s;
    return s;
}

int layerCanvasCount();

// The casts and root tests are repeated only when the structure version moved or a canvas was
// registered or unregistered. `rect` is null for a canvas without a RectTransform, and update()
// then leaves its size alone. Active state and sorting are not cached, so callers test them each
// time.
const std::vector<UiState::CanvasInfo>& canvasInfo() {
    UiState& s = ui();
    if (s.canvasesSeenAt != GameObject::structureVersion()) {
        s.canvasesSeenAt = GameObject::structureVersion();
        s.canvasInfo.clear();
        for (Canvas* c : s.canvases)
            s.canvasInfo.push_back({c, dynamic_cast<RectTransform*>(&c->transform()), c->isRootCanvas()});
    }
    return s.canvasInfo;
}

// What the walk carries down the hierarchy.
struct WalkState {
    float alpha = 1.f;
    glm::vec3 multiply{1.f};
    float saturation = 1.f;
    bool blocksRaycasts = true;
    bool clipped = false;
    glm::vec4 clip{0.f};
};

// Rectangles are (x0, y0, x1, y1). Disjoint ones give an inverted result instead of a special
// value: (0, 0, 100, 100) with (150, 0, 200, 100) gives (150, 0, 100, 100). drawTree() takes x1 <=
// x0 as nothing to draw, and inside() can't be true for it.
glm::vec4 intersect(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// The axis-aligned box around the four corners. For a rotated rectangle it is larger than the
// shape: a 100 by 100 square turned by 45 degrees gets a box about 141 wide, and a mask clips to
// that box.
glm::vec4 screenBounds(const RectTransform& r) {
    const auto c = r.worldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo, hi};
}

// The layers in draw order: root canvases and canvases that sort on their own.
void collectLayers() {
    UiState& s = ui();
    s.layers.clear();
    for (const UiState::CanvasInfo& info : canvasInfo())
        if (info.canvas->isActiveAndEnabled() && (info.canvas->overrideSorting || info.root))
            s.layers.push_back(info.canvas);
    // Insertion sort: stable, and no scratch buffer.
    for (std::size_t i = 1; i < s.layers.size(); ++i)
        for (std::size_t j = i; j > 0; --j) {
            Canvas* a = s.layers[j - 1];
            Canvas* b = s.layers[j];
            if (a->sortOrder < b->sortOrder) break;
            // Equal orders stop the move, so they keep their order of registration: A2, B0, C2
            // becomes B0, A2, C2.
            if (a->sortOrder == b->sortOrder) break;
            std::swap(s.layers[j - 1], s.layers[j]);
        }
}

// The groups at and above the layer are folded into the start values, since enter() skips those on
// the layer root. Clip, colour multiplier and saturation start fresh, so a nested sorting canvas
// is neither clipped by a mask nor tinted by a selectable above it.
WalkState layerStart(Canvas& layer) {
    WalkState w;
    const CanvasGroup::Effect e = CanvasGroup::effectAt(layer.transform());
    w.alpha = e.alpha;
    w.blocksRaycasts = e.blocksRaycasts;
    return w;
}

// Applies what an object's own components change for itself and its subtree.
// Returns the state for its children through `childState`.
void enter(const GameObject& object, bool isLayerRoot, WalkState& own, WalkState& childState) {
    const auto& list = object.components();
    bool masked = false;
    for (std::size_t i = 1; i < list.size(); ++i) {
        UiComponent* u = asUi(list[i].get());
        if (!u || !u->enabled()) continue;
        const auto role = u->uiRole();
        if ((role & UiComponent::GroupRole) && !isLayerRoot) {  // a layer root's groups are in layerStart
            const auto* g = static_cast<const CanvasGroup*>(u);
            if (g->ignoreParentGroups) {
                own.alpha = g->alpha;
                own.blocksRaycasts = g->blocksRaycasts;
            } else {
                own.alpha *= g->alpha;
                own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
            }
        } else if (role & UiComponent::SelectableRole) {
            const auto* sel = static_cast<const Selectable*>(u);
            own.multiply *= sel->tintMultiply();
            own.saturation *= sel->tintSaturation();
        } else if (role & UiComponent::MaskRole) {
            masked = true;
        }
    }
    // Copied after the loop, so the children get the full result whatever the order of the
    // components. The mask's clip goes into the copy alone: the mask's own graphic is still
    // clipped only by the masks above it.
    childState = own;
    if (masked) {
        const glm::vec4 b = screenBounds(static_cast<const RectTransform&>(object.transform()));
        childState.clip = childState.clipped ? intersect(childState.clip, b) : b;
        childState.clipped = true;
    }
}

// Both walks stop at such an object because collectLayers() lists it as a layer of its own; going
// on would draw or hit its subtree twice. With its canvas disabled it is no layer, so it stays
// part of the layer around it.
bool startsOwnLayer(const GameObject& object) {
    if (layerCanvasCount() == 0) return false;  // the common case: no nested sorting canvas
    const auto* c = object.getComponent<Canvas>();
    return c && c->enabled() && c->overrideSorting;
}

// The walk carries the parent's matrix down instead of asking every
// transform for its whole chain.
glm::mat4 localMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t.localPosition(), 1.f);
    return m;
}

// Starting point of a walk: the layer root's own local matrix is applied inside the walk, so it
// must not be included here.
glm::mat4 parentMatrix(const Transform& t) { return t.parent() ? t.parent()->localToWorldMatrix() : glm::mat4(1.f); }

// Emits the object's graphics in component order and then its children, so children cover their
// parent and later siblings cover earlier ones. `state` is passed by value, which keeps one
// branch's changes from reaching its siblings.
void drawTree(const Transform& t, const glm::mat4& parent, WalkState state, bool isLayerRoot, UiMeshBuilder& b) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    if (!isLayerRoot && startsOwnLayer(object)) return;
    WalkState own = state, child;
    enter(object, isLayerRoot, own, child);
    const glm::mat4 world = parent * localMatrix(t);
    const auto* mask = findUi<Mask>(object, UiComponent::MaskRole);
    const bool hiddenByMask = mask && !mask->showMaskGraphic;
    // Nested masks that don't overlap leave an inverted or empty rectangle, for which no graphic
    // needs filling in.
    const bool clippedAway = own.clipped && (own.clip.z <= own.clip.x || own.clip.w <= own.clip.y);
    if (!hiddenByMask && !clippedAway) {
        bool prepared = false;
        const auto& list = object.components();
        for (std::size_t i = 1; i < list.size(); ++i) {
            UiComponent* u = asUi(list[i].get());
            if (!u || !(u->uiRole() & UiComponent::GraphicRole) || !u->enabled()) continue;
            auto* g = static_cast<Graphic*>(u);
            if (g->color.a * own.alpha <= 0.f) continue;
            // The builder keeps its settings from the previous object, so they must be set before
            // the first populate(). Waiting for a visible graphic spares objects that draw
            // nothing.
            if (!prepared) {
                b.setMatrix(world);
                b.setTint(own.alpha, own.multiply, own.saturation);
                b.setClip(own.clipped, own.clip);
                prepared = true;
            }
            g->populate(b);
        }
    }
    // Runs even when the object drew nothing itself: a mask with showMaskGraphic off still shows
    // its content.
    for (Transform* kid : t.children()) drawTree(*kid, world, child, false, b);
}

bool inside(glm::vec4 clip, glm::vec2 p) { return p.x >= clip.x && p.y >= clip.y && p.x <= clip.z && p.y <= clip.w; }

// Mirrors drawTree() step by step; a change to the order or the skipped subtrees in one belongs in
// the other too. Each later match overwrites `hit`, so the top-most graphic remains at the end.
// Alpha is not tested in this walk.
void raycastTree(const Transform& t, const glm::mat4& parent, WalkState state, bool isLayerRoot, glm::vec2 point,
                 Graphic*& hit) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    if (!isLayerRoot && startsOwnLayer(object)) return;
    WalkState own = state, child;
    enter(object, isLayerRoot, own, child);
    const glm::mat4 world = parent * localMatrix(t);
    // A group that lets pointers through rules out only this object's graphics here. The children
    // are still visited, as one of them may have a group that ignores its parents and blocks
    // again.
    if (own.blocksRaycasts && (!own.clipped || inside(own.clip, point))) {
        bool haveLocal = false;
        glm::vec2 local(0.f);
        const auto& list = object.components();
        for (std::size_t i = 1; i < list.size(); ++i) {
            UiComponent* u = asUi(list[i].get());
            if (!u || !(u->uiRole() & UiComponent::GraphicRole) || !u->enabled()) continue;
            auto* g = static_cast<Graphic*>(u);
            if (!g->raycastTarget) continue;
            if (!haveLocal) {
                // The point is brought into the object's space at most once, and only if some
                // graphic takes raycasts, as the matrix inverse is the costly part.
                local = glm::vec2(glm::inverse(world) * glm::vec4(point, 0.f, 1.f));
                haveLocal = true;
            }
            if (g->hitTestLocal(local)) hit = g;
        }
    }
    if (child.clipped && !inside(child.clip, point)) return;  // nothing below a mask is hit outside it
    for (Transform* kid : t.children()) raycastTree(*kid, world, child, false, point, hit);
}

// Parents come before children, so a group has placed and sized its children before their own
// fitters and groups run.
void collectLayoutSteps(const Transform& t, std::vector<UiComponent*>& steps) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    const auto& list = object.components();
    for (const auto role : {UiComponent::FitterRole, UiComponent::LayoutGroupRole})
        for (std::size_t i = 1; i < list.size(); ++i) {
            UiComponent* u = asUi(list[i].get());
            if (u && u->enabled() && (u->uiRole() & role)) steps.push_back(u);
        }
    for (const Transform* kid : t.children()) collectLayoutSteps(*kid, steps);
}

// Reuses the steps while layer and structure version are unchanged; otherwise the hierarchy is
// searched again before anything runs.
void runLayoutPlan(LayoutPlan& plan, Canvas& layer) {
    const std::uint64_t now = GameObject::structureVersion();
    if (plan.layer != &layer || plan.seenAt != now) {
        plan.layer = &layer;
        plan.seenAt = now;
        plan.steps.clear();
        collectLayoutSteps(layer.transform(), plan.steps);
    }
    for (UiComponent* u : plan.steps) {
        if (u->uiRole() & UiComponent::FitterRole)
            u->fitRect();
        else
            static_cast<LayoutGroup*>(u)->applyLayout();
    }
}

// The full walk, for a subtree laid out on request.
void layoutTree(Transform& t) {
    GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    const auto& list = object.components();
    for (int pass = 0; pass < 2; ++pass)  // fitters size the rectangle before its group fills it
        for (std::size_t i = 1; i < list.size(); ++i) {
            UiComponent* u = asUi(list[i].get());
            if (!u || !u->enabled()) continue;
            if (pass == 0 && (u->uiRole() & UiComponent::FitterRole)) u->fitRect();
            if (pass == 1 && (u->uiRole() & UiComponent::LayoutGroupRole)) static_cast<LayoutGroup*>(u)->applyLayout();
        }
    for (Transform* kid : t.children()) layoutTree(*kid);
}

// Counts registered canvases with overrideSorting, enabled or not. That is enough for
// startsOwnLayer(), which looks at the object's own canvas whenever the count isn't zero.
int layerCanvasCount() {
    int n = 0;
    for (Canvas* c : ui().canvases)
        if (c->overrideSorting) ++n;
    return n;
}

// The frame hooks and the overlay are added once. The input listener has its own check: shutdown
// resets it to -1, so the next registerCanvas() adds it again without adding the hooks twice.
void installHooks() {
    UiState& s = ui();
    if (!s.hooksInstalled) {
        s.hooksInstalled = true;
        FrameLoop::addHook(FramePhase::AfterLateUpdate, [] {
            if (!ui().canvases.empty()) UiSystem::update();
        });
        FrameLoop::addHook(FramePhase::Shutdown, [] {
            UiState& st = ui();
            st.inputListener = -1;  // Input drops its listeners on shutdown too
            for (PointerSlot& p : st.pointers) p = PointerSlot{};
        });
        Graphics::addOverlay(0, [](int w, int h) {
            UiState& st = ui();
            if (w > 0 && h > 0) st.screen = {w, h};
            if (!st.backend || st.canvases.empty()) return;
            UiSystem::buildDrawList(st.frameList);
            st.backend->draw(st.frameList);
        });
    }
    if (s.inputListener < 0) s.inputListener = Input::addPointerListener(&UiSystem::handlePointer);
}

// The handlers are interfaces beside Component, so the dynamic_cast is a cross-cast and gives null
// for a component without the interface. These are plain functions because handlerAbove() takes a
// function pointer.
bool isDown(Component* c) { return dynamic_cast<PointerDownHandler*>(c) != nullptr; }
bool isUp(Component* c) { return dynamic_cast<PointerUpHandler*>(c) != nullptr; }
bool isClick(Component* c) { return dynamic_cast<PointerClickHandler*>(c) != nullptr; }
bool isDrag(Component* c) { return dynamic_cast<DragHandler*>(c) != nullptr; }

// A press takes a fresh slot; a released one (cancelled without an end) is reused.
PointerSlot* slotFor(std::int64_t id, bool press) {
    auto& all = ui().pointers;
    for (PointerSlot& p : all)
        if (p.used && p.id == id) {
            if (press)
                p = PointerSlot{};
            else
                return &p;
        }
    if (!press) return nullptr;
    PointerSlot* free = nullptr;
    for (PointerSlot& p : all)
        if (!p.used || (p.released && !free)) free = &p;
    if (free) {
        *free = PointerSlot{};
        free->used = true;
        free->id = id;
    }
    return free;
}

}  // namespace

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& root) { layoutTree(root); }

void UiSystem::setScreenSize(glm::ivec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) ui().screen = pixels;
}

glm::ivec2 UiSystem::screenSize() { return ui().screen; }

void UiSystem::registerCanvas(Canvas& canvas) {
    UiState& s = ui();
    installHooks();
    if (std::find(s.canvases.begin(), s.canvases.end(), &canvas) == s.canvases.end()) s.canvases.push_back(&canvas);
    s.canvasesSeenAt = 0;
}

void UiSystem::unregisterCanvas(Canvas& canvas) {
    auto& list = ui().canvases;
    list.erase(std::remove(list.begin(), list.end(), &canvas), list.end());
    ui().canvasesSeenAt = 0;
}

// Works with the size stored last. The layouts come after the loop because they need the canvases'
// final sizes.
void UiSystem::update() {
    UiState& s = ui();
    const glm::vec2 screen(s.screen);
    const UiRect safe = SafeArea::rectFor(screen);
    const UiRect whole{0.f, 0.f, screen.x, screen.y};
    for (const UiState::CanvasInfo& info : canvasInfo()) {
        Canvas* c = info.canvas;
        RectTransform* r = info.rect;
        if (!r || !info.root || !c->isActiveAndEnabled()) continue;
        const UiRect& area = c->fitSafeArea ? safe : whole;
        const float scale = c->scaleFactorFor(area.size());
        c->appliedScale = scale;
        r->setLocalScale(glm::vec3(scale, scale, 1.f));
        if (r->anchorMin() != glm::vec2(0.f) || r->anchorMax() != glm::vec2(0.f)) r->setAnchors({0, 0}, {0, 0});
        if (r->pivot() != glm::vec2(0.5f)) r->setPivot(glm::vec2(0.5f));
        // The scale enlarges the canvas again, so its size is divided by it: an area of 1080 by
        // 1920 at scale 0.5 needs 2160 by 3840 units to be covered exactly.
        const glm::vec2 size = area.size() / scale;
        if (r->sizeDelta() != size) r->setSizeDelta(size);
        // With the pivot in the middle, the area's centre is the position. It is written after
        // anchors, pivot and size, so it holds whatever those setters do to the position.
        r->setLocalPosition(glm::vec3(area.center(), 0.f));
    }
    collectLayers();
    if (s.plans.size() < s.layers.size()) s.plans.resize(s.layers.size());
    for (std::size_t i = 0; i < s.layers.size(); ++i) runLayoutPlan(s.plans[i], *s.layers[i]);
}

// Collects the layers again instead of relying on update(), as canvases may have been switched or
// reordered since. Higher sort orders are appended later and so lie on top.
void UiSystem::buildDrawList(UiDrawList& out) {
    UiState& s = ui();
    out.clear();
    out.width = s.screen.x;
    out.height = s.screen.y;
    collectLayers();
    UiMeshBuilder b(out);
    for (Canvas* layer : s.layers)
        drawTree(layer->transform(), parentMatrix(layer->transform()), layerStart(*layer), true, b);
}

void UiSystem::setRenderBackend(UiRenderBackend* backend) { ui().backend = backend; }
UiRenderBackend* UiSystem::renderBackend() { return ui().backend; }

// Every layer is walked, and a hit in a later one replaces that of an earlier one. There is no
// early exit, since the top-most graphic is known only at the end.
Graphic* UiSystem::raycast(glm::vec2 point) {
    collectLayers();
    Graphic* hit = nullptr;
    for (Canvas* layer : ui().layers)
        raycastTree(layer->transform(), parentMatrix(layer->transform()), layerStart(*layer), true, point, hit);
    return hit;
}

// With a screen height of 1920, an input y of 100 becomes 1820.
glm::vec2 UiSystem::toScreen(glm::vec2 p) { return {p.x, static_cast<float>(ui().screen.y) - p.y}; }

// Goes up the parents and returns the first enabled match, in component order within an object.
// Inactive objects are passed over, but the search goes on above them.
Component* UiSystem::handlerAbove(const GameObject& object, bool (*test)(Component*), bool includeSelf) {
    for (const Transform* t = includeSelf ? &object.transform() : object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeInHierarchy()) continue;
        for (const auto& c : o.components())
            if (c->enabled() && test(c.get())) return c.get();
    }
    return nullptr;
}

// The search starts at the parent, so a component that passes on its own drag doesn't get it back.
bool UiSystem::sendDragToParent(const Component& from, DragPhase phase, const UiPointerEvent& e) {
    Component* c = handlerAbove(from.gameObject(), isDrag, false);
    auto* h = dynamic_cast<DragHandler*>(c);
    if (!h) return false;
    switch (phase) {
        case DragPhase::Begin:
            h->onBeginDrag(e);
            break;
        case DragPhase::Move:
            h->onDrag(e);
            break;
        case DragPhase::End:
            h->onEndDrag(e);
            break;
    }
    return true;
}

void UiSystem::handlePointer(const PointerEvent& in) {
    UiState& s = ui();
    if (s.canvases.empty()) return;
    UiPointerEvent e;
    e.pointerId = in.pointerId;
    e.position = toScreen(in.position);
    // A delta is a difference, so only its sign flips and the screen height plays no part.
    e.delta = {in.delta.x, -in.delta.y};
    e.pressPosition = toScreen(in.pressPosition);

    switch (in.type) {
        case PointerEventType::Down: {
            // The slot is taken before the hit test and kept even on a miss. Its handlers are then
            // empty, so later events of this pointer reach nobody.
            PointerSlot* p = slotFor(in.pointerId, true);
            if (!p) return;
            Graphic* hit = raycast(e.position);
            // Told of misses too, with null, so a press on empty space is also reported.
            InputField::notifyPointerDown(hit ? &hit->gameObject() : nullptr);
            if (!hit) return;
            GameObject& object = hit->gameObject();
            p->pressed = &object;
            // The click and up handlers are stored before onPointerDown() runs, so what that call
            // does to the hierarchy can't change which ones were chosen.
            p->clickHandler = handlerAbove(object, isClick, true);
            p->upHandler = handlerAbove(object, isUp, true);
            Component* down = handlerAbove(object, isDown, true);
            p->downHandler = down;
            if (auto* h = dynamic_cast<PointerDownHandler*>(down)) h->onPointerDown(e);
            return;
        }
        case PointerEventType::DragBegin: {
            PointerSlot* p = slotFor(in.pointerId, false);
            if (!p || !p->pressed) return;
            // Searched from the object that was pressed, not from what lies under the pointer now.
            Component* drag = handlerAbove(*p->pressed, isDrag, true);
            p->dragHandler = drag;
            if (auto* h = dynamic_cast<DragHandler*>(drag)) h->onBeginDrag(e);
            return;
        }
        case PointerEventType::Drag: {
            PointerSlot* p = slotFor(in.pointerId, false);
            if (!p) return;
            if (auto* h = dynamic_cast<DragHandler*>(p->dragHandler.get())) h->onDrag(e);
            return;
        }
        case PointerEventType::DragEnd: {
            PointerSlot* p = slotFor(in.pointerId, false);
            if (!p) return;
            // Clearing the slot after this call means that a Click for the same press finds none,
            // so a drag never ends in a click.
            if (auto* h = dynamic_cast<DragHandler*>(p->dragHandler.get())) h->onEndDrag(e);
            *p = PointerSlot{};
            return;
        }
        case PointerEventType::Up: {
            PointerSlot* p = slotFor(in.pointerId, false);
            if (!p) return;
            p->released = true;
            if (auto* h = dynamic_cast<PointerUpHandler*>(p->upHandler.get())) h->onPointerUp(e);
            return;
        }
        case PointerEventType::Click: {
            PointerSlot* p = slotFor(in.pointerId, false);
            if (!p) return;
            // Read before the slot is cleared. The slot is emptied ahead of the callback, so the
            // press is already over when onPointerClick() runs.
            Component* pressedClick = p->clickHandler.get();
            *p = PointerSlot{};
            if (!pressedClick) return;
            Graphic* hit = raycast(e.position);
            if (!hit) return;
            // Handlers are compared, not graphics: pressing a button's label and letting go over
            // its icon still clicks, as both lead to the same handler.
            Component* now = handlerAbove(hit->gameObject(), isClick, true);
            if (now == pressedClick)
                if (auto* h = dynamic_cast<PointerClickHandler*>(now)) h->onPointerClick(e);
            return;
        }
    }
}

}  // namespace engine
