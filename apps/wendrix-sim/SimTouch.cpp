#include "SimTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Queries.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "game/sdkfacade/DevelopmentBackend.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace SimTouch {
namespace {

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
    const engine::GameObject* off = nullptr;
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) off = &t->gameObject();
    return off;
}

}  // namespace

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

Target Locate(const std::string& wanted) {
    Target out;
    std::string path = wanted;
    int index = 1;
    if (const auto hash = wanted.rfind('#'); hash != std::string::npos) {
        const std::string n = wanted.substr(hash + 1);
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
        if (ec != std::errc() || end != n.data() + n.size() || index < 1) {
            out.problem = fmt::format("\"{}\": after # comes which active match to take, from 1", wanted);
            return out;
        }
        path = wanted.substr(0, hash);
    }
    const std::vector<std::string> parts = split(path, '/');
    std::vector<engine::GameObject*> named;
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
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 screen(engine::UiSystem::screenSize());
    out.inputPoint = {centre.x, screen.y - centre.y};
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        out.problem = fmt::format("{} lies off the screen, its centre at ({:.0f}, {:.0f}) of {:.0f}x{:.0f}",
                                  PathOf(*out.object), out.inputPoint.x, out.inputPoint.y, screen.x, screen.y);
    return out;
}

Target CheckTap(const std::string& wanted) {
    Target out = Locate(wanted);
    if (!out.problem.empty()) return out;
    const std::string path = PathOf(*out.object);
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
    if (const auto* control = dynamic_cast<const engine::Selectable*>(handler); control && !control->isInteractable())
        out.problem = fmt::format("{} is not interactable", path);
    return out;
}

}  // namespace SimTouch
