/*
 * Works out whether a finger could press a UI object named by its path, and sweeps the live UI for
 * controls that are cut off or covered. Locate turns a path into an object and the point of its
 * centre, CheckTap builds on that and asks what a tap there would hit, and CheckLayout puts
 * similar questions to the interactable controls on screen. Nothing is pressed here: the answer is
 * a text naming the obstacle, and an empty one means none was found. Rectangles are in world
 * pixels with y up, while a Target's input point has y down.
 */
#include "SimTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Queries.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "game/sdkfacade/DevelopmentBackend.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace SimTouch {
namespace {

// Empty parts are kept, and the result holds at least one part even for empty text. Locate's
// parts.back() and the size() - 1 in underPath rely on that.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(by, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Whether the names above `object` end with `path` (all but its last part), nearest first.
bool underPath(const engine::GameObject& object, const std::vector<std::string>& path) {
    const engine::Transform* t = object.transform().parent();
    // The test steps i down before the body runs, so the last part is left out. For Shop/Row/Buy
    // the parent must be Row and its parent Shop; a single part passes without a look. The path
    // may start at any depth, not just at a root.
    for (std::size_t i = path.size() - 1; i-- > 0; t = t->parent())
        if (!t || t->gameObject().name() != path[i]) return false;
    return true;
}

bool isWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// The topmost switched-off object above (or at) an inactive one: what hides it.
const engine::GameObject* hiddenBy(const engine::GameObject& object) {
    // Overwritten at each switched-off level on the way up, so the highest one remains; null when
    // none is off.
    const engine::GameObject* off = nullptr;
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) off = &t->gameObject();
    return off;
}

// The axis-aligned world rectangle (pixels, y up) a rectangle covers.
engine::UiRect worldRect(const engine::RectTransform& r) {
    const auto c = r.worldCorners();
    // Starting from a real corner, not zero, keeps the origin out of the box. A rotated rectangle
    // gets the upright box around it, which is larger than the rectangle itself.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

engine::UiRect intersect(const engine::UiRect& a, const engine::UiRect& b) {
    // Spans that do not meet give a negative size, cut to 0 below: 0..10 with 20..30 has lo 20 and
    // hi 10. Callers test the size to see whether anything is left.
    const glm::vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    return {lo.x, lo.y, std::max(hi.x - lo.x, 0.f), std::max(hi.y - lo.y, 0.f)};
}

// What a finger at `point` (world pixels) would press instead of the control: null when it is the control, the
// control itself when nothing takes the tap.
const engine::GameObject* pressedInstead(const engine::GameObject& control, glm::vec2 point) {
    engine::Graphic* hit = engine::UiSystem::raycast(point);
    // The control itself serves as the marker for "nothing hit". It cannot be mistaken for a
    // blocker, because a hit on the control or its children returns null.
    if (!hit) return &control;
    engine::GameObject& hitObject = hit->gameObject();
    if (isWithin(hitObject, control)) return nullptr;
    // Accepts a hit outside the control whose click goes to the same handler. The null test
    // matters: two objects without a handler would otherwise compare equal.
    auto* handler = engine::UiSystem::findHandler<engine::PointerClickHandler>(hitObject);
    if (handler && handler == engine::UiSystem::findHandler<engine::PointerClickHandler>(control)) return nullptr;
    return &hitObject;
}

// A dimmer or backdrop that takes taps over the whole safe area: what lies below it is put away on purpose (a
// panel, the shop or a room is open over it), not covered by mistake.
bool isModalLayer(const engine::GameObject& object, const engine::UiRect& safe) {
    if (!object.activeInHierarchy()) return false;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&object.transform());
    const auto* graphic = object.getComponent<engine::Graphic>();
    if (!rect || !graphic || !graphic->enabled() || !graphic->raycastTarget) return false;
    const engine::UiRect r = worldRect(*rect);
    // The layer has to reach all four sides of the area, with one pixel of tolerance on each.
    return r.x <= safe.x + 1.f && r.y <= safe.y + 1.f && r.x + r.width >= safe.x + safe.width - 1.f &&
           r.y + r.height >= safe.y + safe.height - 1.f;
}

// The modal layer `blocker` belongs to (it, or a layer beside one of its ancestors: the shop's sky for the
// shop's tiles), or null.
const engine::GameObject* modalLayerOf(const engine::GameObject& blocker, const engine::UiRect& safe) {
    for (const engine::Transform* t = &blocker.transform(); t; t = t->parent()) {
        if (isModalLayer(t->gameObject(), safe)) return &t->gameObject();
        // Children of an ancestor are the siblings of the level just left, which is how a dimmer
        // lying beside a panel is found from a button inside that panel. The nearest level wins.
        for (const engine::Transform* kid : t->children())
            if (isModalLayer(kid->gameObject(), safe)) return &kid->gameObject();
    }
    return nullptr;
}

}  // namespace

// A control yields at most one fault. The checks run from window to banner to insets to cover, and
// the first that fails ends the work on that control.
std::vector<std::string> CheckLayout(const engine::EdgeInsets& insets) {
    std::vector<std::string> faults;
    const glm::vec2 screen(engine::UiSystem::screenSize());
    float banner = 0.f;
    if (const DevelopmentBackend* dev = DevelopmentBackend::Current())
        banner = dev->BannerHeightDp() * engine::SafeArea::pixelsPerDp(screen);
    const engine::UiRect window{0.f, 0.f, screen.x, screen.y};
    // The banner is stacked on the bottom inset. On a screen 2400 high with a top inset of 100, a
    // bottom inset of 50 and a banner of 150, the allowed band runs from y = 200 to 2300.
    const engine::UiRect allowed{insets.left, insets.bottom + banner, screen.x - insets.left - insets.right,
                                 screen.y - insets.top - insets.bottom - banner};
    constexpr float slack = 0.5f;  // rounding of a pixel's half is not a fault
    for (engine::Component* c : engine::detail::world().components) {
        auto* control = dynamic_cast<engine::Selectable*>(c);
        if (!control || !control->isActiveAndEnabled() || !control->isInteractable()) continue;
        engine::GameObject& object = control->gameObject();
        if (object.isDestroyQueued()) continue;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&object.transform());
        if (!rect) continue;
        const engine::CanvasGroup::Effect group = engine::CanvasGroup::effectAt(object.transform());
        if (group.alpha <= 0.01f || !group.blocksRaycasts) continue;  // hidden: nobody aims at it
        // Only the part a mask lets through counts; a control scrolled wholly out of view is not on screen.
        engine::UiRect seen = worldRect(*rect);
        // Starts at the parent, so a mask on the control itself does not clip it, and nested masks
        // narrow the rectangle in turn. The checks below judge what is left, so a half-scrolled
        // row is measured by its visible half.
        for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
            if (engine::findUi<engine::Mask>(t->gameObject(), engine::UiComponent::MaskRole))
                if (const auto* clip = dynamic_cast<const engine::RectTransform*>(t))
                    seen = intersect(seen, worldRect(*clip));
        if (seen.width <= 0.f || seen.height <= 0.f) continue;
        const std::string path = PathOf(object);
        const auto box = [](const engine::UiRect& r) {
            return fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", r.x, r.y, r.x + r.width, r.y + r.height);
        };
        const engine::UiRect inWindow = intersect(seen, window);
        // Clipping to the window makes the rectangle smaller exactly when part of it lies outside,
        // so comparing sizes covers the four sides at once.
        if (inWindow.width < seen.width - slack || inWindow.height < seen.height - slack) {
            faults.push_back(fmt::format("{} reaches outside the {:.0f}x{:.0f} window: {} (pixels, y up)", path,
                                         screen.x, screen.y, box(seen)));
            continue;
        }
        if (banner > 0.f && seen.y < banner - slack) {
            faults.push_back(
                fmt::format("{} lies under the banner ({:.0f} px at the bottom): {}", path, banner, box(seen)));
            continue;
        }
        const engine::UiRect inSafe = intersect(seen, allowed);
        if (inSafe.width < seen.width - slack || inSafe.height < seen.height - slack) {
            faults.push_back(
                fmt::format("{} reaches into the display's insets: {} outside {}", path, box(seen), box(allowed)));
            continue;
        }
        // A finger anywhere on its middle must press it: the centre and four points towards its corners. Under a
        // layer over the whole screen (an open panel's dimmer) it is put away, and only then.
        const glm::vec2 centre = seen.center(), half = seen.size() * 0.35f;
        const glm::vec2 points[] = {centre, centre + glm::vec2(-half.x, -half.y), centre + glm::vec2(half.x, -half.y),
                                    centre + glm::vec2(-half.x, half.y), centre + half};
        const engine::GameObject* blockers[5] = {};
        // The five points are probed before any is judged, because a single one under a foreign
        // layer excuses the control as a whole.
        for (std::size_t k = 0; k < 5; ++k) blockers[k] = pressedInstead(object, points[k]);
        const bool putAway = std::any_of(std::begin(blockers), std::end(blockers), [&](const engine::GameObject* b) {
            if (!b || b == &object) return false;
            const engine::GameObject* layer = modalLayerOf(*b, allowed);
            if (!layer) return false;
            // A layer excuses the control only when it belongs to something else. With Shop
            // holding Sky and Tile, Sky over Menu/Play is a shop opened on top, but Sky over
            // Shop/Tile stays a fault, because Sky's parent holds the tile too.
            const engine::Transform* owner = layer->transform().parent();
            return !(owner && isWithin(object, owner->gameObject()));
        });
        if (putAway) continue;
        // Reports the first blocked point, the centre before the corners.
        for (std::size_t k = 0; k < 5; ++k) {
            if (!blockers[k]) continue;
            faults.push_back(blockers[k] == &object
                                 ? fmt::format("{} takes no tap at ({:.0f}, {:.0f})", path, points[k].x, points[k].y)
                                 : fmt::format("{} is covered at ({:.0f}, {:.0f}) by {}", path, points[k].x,
                                               points[k].y, PathOf(*blockers[k])));
            break;
        }
    }
    return faults;
}

// Gives the root-first form that Locate reads. Siblings with the same name share one path, since
// no # index is added.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

Target Locate(const std::string& wanted) {
    // Callers have to test problem, not object: the last two checks report a problem with object
    // already filled in.
    Target out;
    std::string path = wanted;
    int index = 1;
    if (const auto hash = wanted.rfind('#'); hash != std::string::npos) {
        const std::string n = wanted.substr(hash + 1);
        // Row/Buy#2 means the second active Row/Buy. Trailing characters, an empty number, an
        // overflow and anything below 1 are refused.
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
        if (ec != std::errc() || end != n.data() + n.size() || index < 1) {
            out.problem = fmt::format("\"{}\": after # comes which active match to take, from 1", wanted);
            return out;
        }
        path = wanted.substr(0, hash);
    }
    const std::vector<std::string> parts = split(path, '/');
    std::vector<engine::GameObject*> named;
    // Searches by the last part alone; the parents are compared afterwards. The # index counts in
    // the order this call fills the list, after inactive objects are dropped.
    engine::findObjectsNamed(parts.back(), named);
    std::vector<engine::GameObject*> matches, active;
    for (engine::GameObject* o : named)
        if (underPath(*o, parts)) matches.push_back(o);
    for (engine::GameObject* o : matches)
        if (o->activeInHierarchy()) active.push_back(o);
    if (matches.empty()) {
        out.problem = named.empty() ? fmt::format("no object named {}", parts.back())
                                    : fmt::format("no object {} (there are {} named {}, e.g. {})", path, named.size(),
                                                  parts.back(), PathOf(*named.front()));
        return out;
    }
    if (active.empty()) {
        // Explains the first match only, naming the ancestor to switch on when the object itself
        // is not the cause.
        const engine::GameObject* off = hiddenBy(*matches.front());
        out.problem = off == matches.front() ? fmt::format("{} is not active", PathOf(*matches.front()))
                                             : fmt::format("{} is not active: {} is switched off",
                                                           PathOf(*matches.front()), off ? PathOf(*off) : "?");
        return out;
    }
    if (index > static_cast<int>(active.size())) {
        out.problem = fmt::format("{} asks for active match {} of {}", wanted, index, active.size());
        return out;
    }
    out.object = active[static_cast<std::size_t>(index - 1)];
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&out.object->transform());
    if (!rect) {
        out.problem = fmt::format("{} is not on the screen's UI (no rectangle)", PathOf(*out.object));
        return out;
    }
    const auto corners = rect->worldCorners();
    // The midpoint of two opposite corners, which is the centre of a rotated rectangle as well.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 screen(engine::UiSystem::screenSize());
    // Flips y for input: on a screen 1920 high, a centre at y = 1500 becomes 420.
    out.inputPoint = {centre.x, screen.y - centre.y};
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        out.problem = fmt::format("{} lies off the screen, its centre at ({:.0f}, {:.0f}) of {:.0f}x{:.0f}",
                                  PathOf(*out.object), out.inputPoint.x, out.inputPoint.y, screen.x, screen.y);
    return out;
}

// The checks go from outside in, so the message names the outermost obstacle: a path that does not
// resolve, an ad, the privacy screen, another object, and last the control's own state.
Target CheckTap(const std::string& wanted) {
    Target out = Locate(wanted);
    if (!out.problem.empty()) return out;
    const std::string path = PathOf(*out.object);
    // Asked before the raycast, so an open ad is reported as such. Without a current backend both
    // questions are skipped.
    if (const DevelopmentBackend* dev = DevelopmentBackend::Current()) {
        if (const AdOverlay* ad = dev->Overlay()) {
            out.problem = fmt::format("{} is covered by the {} ad \"{}\" on screen", path,
                                      ad->kind() == AdOverlay::Kind::Rewarded ? "rewarded" : "interstitial",
                                      dev->OverlayPlacement());
            return out;
        }
        if (dev->PrivacySettingsOpen()) {
            out.problem = path + " is covered by the SDK's privacy settings screen";
            return out;
        }
    }
    const glm::vec2 screenPoint = engine::UiSystem::toScreen(out.inputPoint);
    engine::Graphic* hit = engine::UiSystem::raycast(screenPoint);
    if (!hit) {
        out.problem = fmt::format("nothing at the centre of {} takes taps", path);
        return out;
    }
    engine::GameObject& hitObject = hit->gameObject();
    auto* handler = engine::UiSystem::findHandler<engine::PointerClickHandler>(hitObject);
    // The same rule as in pressedInstead: a hit inside the target counts, and so does one whose
    // click ends at the target's handler.
    const bool onTarget =
        isWithin(hitObject, *out.object) ||
        (handler && handler == engine::UiSystem::findHandler<engine::PointerClickHandler>(*out.object));
    if (!onTarget) {
        out.problem = fmt::format("{} is covered by {}", path, PathOf(hitObject));
        return out;
    }
    if (!handler) {
        out.problem = fmt::format("{} takes no taps (nothing at or above it handles a click)", path);
        return out;
    }
    // The handler may sit on an ancestor, so a label inside a disabled button is reported too. A
    // handler that is no Selectable has no such state and passes.
    if (const auto* control = dynamic_cast<const engine::Selectable*>(handler); control && !control->isInteractable())
        out.problem = fmt::format("{} is not interactable", path);
    return out;
}

}  // namespace SimTouch
