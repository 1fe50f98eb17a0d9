#pragma once

#include <glm/glm.hpp>

namespace engine {

/// Scene-wide light and fog, read by every lit and unlit draw. Reset to the
/// defaults with the engine (FrameLoop::shutdown).
struct RenderSettings {
    /// Light that reaches every surface from all sides.
    glm::vec3 ambient{0.45f, 0.45f, 0.5f};
    /// Colour surfaces fade into with distance.
    glm::vec3 fogColor{0.85f, 0.85f, 0.9f};
    /// Distance from the camera where fog starts, and where it is complete.
    float fogStart = 60.f;
    float fogEnd = 200.f;
    bool fogEnabled = true;

    /// The settings in force.
    static RenderSettings& current();
};

}  // namespace engine
