#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct SafeState {
    EdgeInsets platform;
    float bottomReserve = 0.f;
    float platformPixelsPerDp = 0.f;
    std::uint32_t revision = 0;
};

SafeState& state() {
    static SafeState s;
    return s;
}

float sane(float pixels) { return std::isfinite(pixels) ? std::max(pixels, 0.f) : 0.f; }

}  // namespace

namespace SafeArea {

void setPlatformInsets(EdgeInsets pixels) {
    pixels = {sane(pixels.left), sane(pixels.top), sane(pixels.right), sane(pixels.bottom)};
    if (pixels == state().platform) return;
    state().platform = pixels;
    ++state().revision;
}

EdgeInsets platformInsets() { return state().platform; }

void setBottomReserve(float pixels) {
    pixels = sane(pixels);
    if (pixels == state().bottomReserve) return;
    state().bottomReserve = pixels;
    ++state().revision;
}

float bottomReserve() { return state().bottomReserve; }

void setPlatformPixelsPerDp(float pixels) { state().platformPixelsPerDp = sane(pixels); }

float pixelsPerDp(glm::vec2 screen) {
    if (state().platformPixelsPerDp > 0.f) return state().platformPixelsPerDp;
    const float shortSide = std::min(screen.x, screen.y);
    return shortSide > 0.f ? shortSide / 360.f : 1.f;
}

UiRect rectFor(glm::vec2 screen) {
    const SafeState& s = state();
    // The banner sits on the bottom edge, above the system's own bar: the two add up.
    const float left = s.platform.left, right = s.platform.right, top = s.platform.top;
    const float bottom = s.platform.bottom + s.bottomReserve;
    UiRect r{left, bottom, screen.x - left - right, screen.y - top - bottom};
    // Insets that leave less than half the window are a bad report (or a window too small to play in):
    // the whole window is better than controls squeezed to nothing.
    if (r.width < screen.x * 0.5f || r.height < screen.y * 0.5f) {
        static std::uint32_t warnedAt = ~0u;
        if (warnedAt != s.revision) {
            warnedAt = s.revision;
            Log::warning(
                "safe area: insets {}/{}/{}/{} (left/top/right/bottom) and a {} px banner leave too little of a "
                "{}x{} window; using all of it",
                left, top, right, s.platform.bottom, s.bottomReserve, screen.x, screen.y);
        }
        r = {0.f, 0.f, screen.x, screen.y};
    }
    const float widest = r.height * MaxAspect;
    if (r.width > widest) {
        r.x += (r.width - widest) * 0.5f;
        r.width = widest;
    }
    return r;
}

std::uint32_t revision() { return state().revision; }

void reset() {
    const std::uint32_t next = state().revision + 1;
    state() = SafeState{};
    state().revision = next;
}

}  // namespace SafeArea

void SafeAreaFitter::fitRect() {
    // The casts are made again only after the scene's structure changed (a new parent): steady frames make none.
    if (seenAt != GameObject::structureVersion()) {
        seenAt = GameObject::structureVersion();
        selfRect = dynamic_cast<RectTransform*>(&transform());
        parentRect = dynamic_cast<RectTransform*>(transform().parent());
    }
    RectTransform* self = selfRect;
    RectTransform* parent = parentRect;
    if (!self || !parent) return;
    // The target in window pixels, brought into the parent's plane: the parent may be inset, scaled or moved.
    const glm::vec2 screen(UiSystem::screenSize());
    const UiRect target = mode == Mode::Inset ? SafeArea::rectFor(screen) : UiRect{0.f, 0.f, screen.x, screen.y};
    const glm::vec2 low = parent->worldToLocalPoint(target.min());
    const glm::vec2 high = parent->worldToLocalPoint(target.max());
    const UiRect within = parent->rect();
    if (self->anchorMin() != glm::vec2(0.f) || self->anchorMax() != glm::vec2(1.f)) self->setAnchors({0, 0}, {1, 1});
    const glm::vec2 offsetMin = glm::min(low, high) - within.min();
    const glm::vec2 offsetMax = glm::max(low, high) - within.max();
    constexpr float still = 1e-3f;  // a rounding wobble is not a change worth a layout
    if (glm::any(glm::greaterThan(glm::abs(self->offsetMin() - offsetMin), glm::vec2(still))))
        self->setOffsetMin(offsetMin);
    if (glm::any(glm::greaterThan(glm::abs(self->offsetMax() - offsetMax), glm::vec2(still))))
        self->setOffsetMax(offsetMax);
}

}  // namespace engine
