/*
 * Emits a single tinted quad over the object's rectangle, textured from the render texture or else
 * the texture, and nothing when the rectangle is empty.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

void RawImage::populate(UiMeshBuilder& b) {
    const UiRect r = rectTransform().rect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    if (renderTexture)
        b.setTexture(nullptr, renderTexture.get());
    else
        b.setTexture(texture.get());
    b.quad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.z, uvRect.w}, color);
}

}  // namespace engine
