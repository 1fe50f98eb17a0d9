/*
 * Keeps the CPU side of a render target: its clamped size, its id and a version that resize raises
 * even when the size stays the same. Destruction is reported by id if a listener is set.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(std::string name, int width, int height)
    : targetName(std::move(name)), targetId(detail::nextResourceId()) {
    resize(width, height);
    // resize has already raised the counter to 2; a new target starts at 1.
    targetVersion = 1;
}

RenderTexture::~RenderTexture() {
    if (auto* listener = detail::gpuResourceListener()) listener->renderTextureDestroyed(targetId);
}

void RenderTexture::resize(int width, int height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        Log::error("RenderTexture \"{}\": size {}x{} is out of 1..4096; clamped", targetName, width, height);
    w = std::clamp(width, 1, 4096);
    h = std::clamp(height, 1, 4096);
    ++targetVersion;
}

}  // namespace engine
