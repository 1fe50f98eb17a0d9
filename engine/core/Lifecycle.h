#pragma once

// Engine-internal: the driver that calls component hooks in engine order and
// the registry of live objects. Game code never includes this.

#include "engine/core/GameObject.h"

#include <vector>

namespace engine::detail {

struct World {
    std::vector<GameObject*> objects;        // creation order; null once deleted
    std::vector<Component*> components;      // updatable components, creation order; null once deleted
    std::vector<Component*> startQueue;      // enabled, waiting for their first Start
    std::vector<Component*> wakeQueue;       // added inside a construction scope
    std::vector<ObjectId> destroyObjectIds;  // Destroy(GameObject) requests of this frame
    std::vector<GameObject*> destroyObjects;
    std::vector<ObjectId> destroyComponentIds;
    std::vector<Component*> destroyComponents;
    std::vector<GameObject*> objectGraveyard;  // destroyed this frame, deleted in compact()
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    int constructionDepth = 0;
};

World& world();

struct Lifecycle {
    /// Awake (first time) and OnEnable when enabled; queues Start.
    static void wake(Component& component);
    /// OnDisable when OnEnable ran; stops routines when `stopRoutines`.
    static void disable(Component& component, bool stopRoutines);
    /// Recomputes activeInHierarchy below `object` and calls the hooks that follow.
    static void refreshHierarchy(GameObject& object);
    /// Moves `object` and everything below it to `scene`.
    static void moveToScene(GameObject& object, Scene& scene);

    static void runStarts();
    static void runUpdates();
    static void runLateUpdates();
    /// Destroys everything queued with Destroy, including what the hooks queue meanwhile.
    static void processDestroys();
    /// Destroys every object of `scene` now.
    static void destroyScene(const Scene& scene);
    /// Destroys every object there is (shutdown and tests).
    static void destroyAll();

    static void broadcastApplicationPause(bool paused);
    static void sendTriggerEnter(GameObject& object, Collider& other);
    static void finishConstruction();

private:
    static void destroyObjectNow(GameObject& object);
    static void destroyComponentNow(Component& component);
    static void disableTree(GameObject& object);
    static void destroyHooksTree(GameObject& object);
    static void deleteTree(GameObject& object);
    static void compact();
};

}  // namespace engine::detail
