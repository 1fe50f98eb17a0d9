#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <string>

namespace engine {

/// Scenes by name, each built by a registered builder function.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers (or replaces) the builder of scene `name`.
    static void registerScene(const std::string& name, Builder builder);
    /// Whether a builder is registered under `name`.
    static bool hasScene(const std::string& name);
    /// Replaces the active scene at the start of the next frame: every object
    /// not kept with DontDestroyOnLoad is destroyed (OnDisable, OnDestroy),
    /// then the new scene is built and its components wake, and start and
    /// update in that frame before it is drawn. An unknown name logs an error
    /// and changes nothing.
    static void LoadScene(const std::string& name);
    /// Builds `name` at once, replacing the active scene; for start-up and
    /// tests, outside any frame.
    static void loadSceneNow(const std::string& name);
    /// The active scene (an empty "Untitled" scene before any load).
    static Scene& activeScene();
    /// The scene that holds objects kept across loads.
    static Scene& persistentScene();
    /// Applies a pending LoadScene; the frame loop calls it at the start of a frame.
    static void applyPendingLoad();
    /// Forgets a pending LoadScene (shutdown and tests).
    static void cancelPendingLoad();
};

}  // namespace engine
