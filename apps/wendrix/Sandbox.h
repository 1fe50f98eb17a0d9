#pragma once

// A showcase scene of the engine: the tube, a ball steered by dragging,
// turning walls, coins with a sparkle burst and a trail. It stands in for the
// game's scenes until they exist.

#include <glm/glm.hpp>

namespace sandbox {

/// Name the scene is registered under.
inline constexpr const char* kSceneName = "Sandbox";
/// The two stripe colours of the tube's skin (screenshot checks look for them).
inline constexpr glm::vec4 kTubeStripeA{0.918f, 0.937f, 0.984f, 1.f};
inline constexpr glm::vec4 kTubeStripeB{0.780f, 0.827f, 0.945f, 1.f};

/// Registers the scene with the SceneManager (its builder makes everything).
void registerScene();

}  // namespace sandbox
