/*
 * Keeps the registered scene builders, the active and persistent scenes and at most one pending
 * load. LoadScene only stores a checked name; applyPendingLoad later passes it to loadSceneNow,
 * which destroys the old scene's objects, puts a new Scene in place and runs the builder on it.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <map>
#include <memory>
#include <optional>

namespace engine {
namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", 1);
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    std::optional<std::string> pending;
    int nextHandle = 2;
};

SceneState& state() {
    static SceneState s;
    return s;
}

}  // namespace

void SceneManager::registerScene(const std::string& name, Builder builder) {
    state().builders[name] = std::move(builder);
}

bool SceneManager::hasScene(const std::string& name) { return state().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("LoadScene: no scene is registered under \"{}\"", name);
        return;
    }
    // A second request before the load is applied overwrites the first.
    state().pending = name;
}

void SceneManager::loadSceneNow(const std::string& name) {
    SceneState& s = state();
    auto builder = s.builders.find(name);
    if (builder == s.builders.end()) {
        Log::error("LoadScene: no scene is registered under \"{}\"", name);
        return;
    }
    // Cleared before teardown and building, so a LoadScene called during either stays pending for
    // the next applyPendingLoad.
    s.pending.reset();
    // The old scene's objects go first (their OnDisable/OnDestroy run), so the
    // new scene never sees them in lookups.
    detail::Lifecycle::destroyScene(*s.active);
    s.active = std::make_unique<Scene>(name, s.nextHandle++);
    // Needs a named string, because TracePhase keeps only a view and reads it in its destructor.
    const std::string phaseName = "scene " + name;
    TracePhase phase(phaseName);
    ConstructionScope scope;
    builder->second(*s.active);
}

Scene& SceneManager::activeScene() { return *state().active; }

Scene& SceneManager::persistentScene() { return *state().persistent; }

void SceneManager::applyPendingLoad() {
    // Works on a copy, since loadSceneNow resets the stored optional while still using the name.
    if (auto pending = state().pending) loadSceneNow(*pending);
}

void SceneManager::cancelPendingLoad() { state().pending.reset(); }

}  // namespace engine
