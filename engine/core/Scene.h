#pragma once

#include <string>

namespace engine {

/// A loaded scene: a name and the objects that belong to it. Objects marked
/// DontDestroyOnLoad move to the persistent scene.
class Scene {
public:
    Scene(std::string name, int handle) : sceneName(std::move(name)), sceneHandle(handle) {}

    const std::string& name() const { return sceneName; }
    /// Unique per load: a reload of the same name gives a new handle.
    int handle() const { return sceneHandle; }

private:
    std::string sceneName;
    int sceneHandle;
};

}  // namespace engine
