/*
 * Centres a camera vertically on a box, measures the box's on-screen span and scales the
 * orthographic size to fit. The move comes before the measuring, and a perspective camera is moved
 * but not resized.
 */
#include "game/shop/ui/FillScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Pelkin::Shop::UI {

void FillScreen::Start() {
    cam = getComponent<engine::Camera>();
    if (cam && cam->projection != engine::Projection::Orthographic) engine::Log::warning("{}", PerspectiveWarning);
}

void FillScreen::RecalculateSize(const engine::Bounds& bounds) {
    engine::Camera* camera = cam.get();
    if (!camera || bounds.empty) return;
    engine::Transform& t = camera->transform();
    const glm::vec3 at = t.position();
    t.setPosition({at.x, bounds.center().y, at.z});
    glm::ivec2 size = engine::UiSystem::screenSize();
    if (camera->targetTexture) size = {camera->targetTexture->width(), camera->targetTexture->height()};
    const float w = static_cast<float>(std::max(size.x, 1));
    const float h = static_cast<float>(std::max(size.y, 1));
    const glm::vec3 p0 = camera->worldToScreenPoint(bounds.center(), size.x, size.y);
    const float r = 2.f * glm::length(bounds.extents());
    const glm::vec3 p1 = camera->worldToScreenPoint(bounds.center() + glm::vec3(r), size.x, size.y);
    if (camera->projection != engine::Projection::Orthographic) return;
    const float dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    // A span of zero or less would make the division below meaningless or turn the size negative.
    if (dx <= 0.f || dy <= 0.f) return;
    // A larger orthographic size shows more of the world. With w = 1000, dx = 500, h = 2000 and dy
    // = 500 the ratios are 2 and 4; dividing by the smaller doubles the picture, so the tighter
    // axis just fits.
    camera->orthographicSize = camera->orthographicSize / std::min(w / dx, h / dy);
}

}  // namespace Pelkin::Shop::UI
