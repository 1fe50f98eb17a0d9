#pragma once

// Engine-internal: the enabled cameras, lights, renderers and glyph runs, kept by their
// OnEnable / OnDisable so a frame walks only what can draw.

#include <algorithm>
#include <vector>

namespace engine {
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace engine::detail {

class GlyphRunSource;

struct RenderRegistry {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;
    std::vector<GlyphRunSource*> glyphRuns;

    template <typename T>
    static void add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    // Order matters for cameras and lights (first enabled wins), so keep it.
    template <typename T>
    static void remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

RenderRegistry& renderRegistry();

}  // namespace engine::detail
