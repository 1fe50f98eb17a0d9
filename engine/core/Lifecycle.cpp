/*
 * Calls the component hooks in engine order and carries out destruction. wake runs Awake and
 * OnEnable and queues Start; runStarts then sets the flag without which the update passes skip a
 * component. Destruction runs the hooks first, moves the dead into graveyards and frees them in
 * compact(), after the lists in world() have dropped their pointers. Hooks can call back into
 * nearly all of this, so flags are set before the hook they guard and loops go by index.
 */
#include "engine/core/Lifecycle.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine::detail {

World& world() {
    static World w;
    return w;
}

void Lifecycle::wake(Component& c) {
    if (c.destroyed) return;
    if (!c.awoken) {
        // Set before the call, so that if Awake switches the object off and on again, the nested
        // wake goes on to OnEnable without a second Awake.
        c.awoken = true;
        c.Awake();
    }
    // Awake may have switched the object or the component off again.
    if (c.isEnabled && !c.enableCalled && !c.destroyed && c.owner->activeInHierarchy()) {
        c.enableCalled = true;
        c.OnEnable();
        // OnEnable may have disabled the component again; then enableCalled is false and no Start
        // is queued.
        if (!c.started && !c.startQueued && c.enableCalled) {
            c.startQueued = true;
            world().startQueue.push_back(&c);
        }
    }
}

void Lifecycle::disable(Component& c, bool stopRoutines) {
    // Done even when OnEnable has not run, since routines are tracked apart from the enabled
    // state.
    if (stopRoutines && c.routineCount > 0) RoutineScheduler::stopAllOwnedBy(c);
    if (!c.enableCalled) return;
    // Cleared first, so a nested disable from within OnDisable does not call the hook twice.
    c.enableCalled = false;
    c.OnDisable();
}

void Lifecycle::refreshHierarchy(GameObject& o) {
    Transform* parent = o.transform().parent();
    const bool active = o.selfActive && (parent == nullptr || parent->gameObject().hierarchyActive);
    // An unchanged state ends the walk here. When a parent is switched on, a child with its own
    // flag off computes false, equals its old state, and its whole subtree is left alone.
    if (active == o.hierarchyActive) return;
    // Must be set before the children are visited, because each child reads its parent's
    // hierarchyActive.
    o.hierarchyActive = active;
    noteStructureChange();
    World& w = world();
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < o.componentList.size(); ++i) {
        Component& c = *o.componentList[i];
        if (&c == o.objectTransform || c.destroyed) continue;
        if (active) {
            if (w.constructionDepth > 0) w.wakeQueue.push_back(&c);
            else wake(c);
        } else {
            disable(c, true);
        }
        if (o.hierarchyActive != active) return;  // a hook flipped the object back; that call finished the walk
    }
    const auto& children = o.objectTransform->children();
    for (std::size_t i = 0; i < children.size(); ++i) refreshHierarchy(children[i]->gameObject());
}

void Lifecycle::moveToScene(GameObject& o, Scene& scene) {
    o.owningScene = &scene;
    for (Transform* child : o.objectTransform->children()) moveToScene(child->gameObject(), scene);
}

void Lifecycle::runStarts() {
    World& w = world();
    // The size is read on every pass, so components queued by a Start hook get their own Start in
    // this same frame.
    for (std::size_t i = 0; i < w.startQueue.size(); ++i) {
        Component* c = w.startQueue[i];
        if (c == nullptr) continue;
        // Cleared even when Start is skipped: a component disabled while waiting can then be
        // queued again by its next wake.
        c->startQueued = false;
        if (c->enableCalled && !c->started && !c->destroyed) {
            c->started = true;
            c->Start();
        }
    }
    w.startQueue.clear();
}

void Lifecycle::runUpdates() {
    World& w = world();
    // Components added during this pass wait for their Start on the next frame.
    const std::size_t count = w.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = w.components[i];
        if (c != nullptr && c->started && c->enableCalled && !c->destroyed) c->Update();
    }
}

void Lifecycle::runLateUpdates() {
    World& w = world();
    // Components added during Update are in the list by now, but they have not started, so the
    // check below passes over them until a later frame.
    const std::size_t count = w.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = w.components[i];
        if (c != nullptr && c->started && c->enableCalled && !c->destroyed) c->LateUpdate();
    }
}

void Lifecycle::processDestroys() {
    World& w = world();
    while (!w.destroyObjects.empty() || !w.destroyComponents.empty()) {
        // Hooks may queue more while we work; take the current batch.
        std::vector<GameObject*> objects;
        std::vector<ObjectId> objectIds;
        objects.swap(w.destroyObjects);
        objectIds.swap(w.destroyObjectIds);
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (Object::isAlive(objectIds[i])) destroyObjectNow(*objects[i]);

        std::vector<Component*> components;
        std::vector<ObjectId> componentIds;
        components.swap(w.destroyComponents);
        componentIds.swap(w.destroyComponentIds);
        for (std::size_t i = 0; i < components.size(); ++i)
            if (Object::isAlive(componentIds[i])) destroyComponentNow(*components[i]);
    }
    compact();
}

void Lifecycle::destroyScene(const Scene& scene) {
    World& w = world();
    // Destroy only appends to a queue, so w.objects stays unchanged during this loop. Roots are
    // enough, as their children go with them.
    for (GameObject* o : w.objects)
        if (o != nullptr && &o->scene() == &scene && o->transform().parent() == nullptr) Destroy(*o);
    processDestroys();
}

void Lifecycle::destroyAll() {
    World& w = world();
    // Whatever still waits for a construction scope to end must not wake after its object is gone.
    w.wakeQueue.clear();
    for (GameObject* o : w.objects)
        if (o != nullptr && o->transform().parent() == nullptr) Destroy(*o);
    processDestroys();
    w.startQueue.clear();
}

void Lifecycle::broadcastApplicationPause(bool paused) {
    World& w = world();
    const std::size_t count = w.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = w.components[i];
        // Start is not required here: an enabled component hears of a pause even before its first
        // frame.
        if (c != nullptr && c->enableCalled && !c->destroyed) c->OnApplicationPause(paused);
    }
}

void Lifecycle::sendTriggerEnter(GameObject& o, Collider& other) {
    for (std::size_t i = 0; i < o.componentList.size(); ++i) {
        Component& c = *o.componentList[i];
        if (c.enableCalled && !c.destroyed) c.OnTriggerEnter(other);
    }
}

void Lifecycle::finishConstruction() {
    World& w = world();
    std::vector<Component*> queue;
    // The queue is taken over first, so a hook that opens a scope of its own fills and empties a
    // fresh one. A component queued twice is woken once, thanks to the flags in wake.
    queue.swap(w.wakeQueue);
    for (Component* c : queue)
        if (!c->destroyed && c->owner->activeInHierarchy()) wake(*c);
}

void Lifecycle::destroyObjectNow(GameObject& o) {
    if (Transform* parent = o.transform().parent()) {
        o.objectTransform->detachFromParent();
        (void)parent;
    }
    // Three full passes: every OnDisable in the tree runs before the first OnDestroy, and every
    // OnDestroy before any object is marked deleted.
    disableTree(o);
    destroyHooksTree(o);
    deleteTree(o);
}

void Lifecycle::disableTree(GameObject& o) {
    // Makes a later Destroy on any object of the tree a no-op, for instance from one of the hooks.
    o.destroyQueued = true;
    for (std::size_t i = 0; i < o.componentList.size(); ++i) {
        Component& c = *o.componentList[i];
        if (&c != o.objectTransform) disable(c, true);
    }
    const auto& children = o.objectTransform->children();
    for (std::size_t i = 0; i < children.size(); ++i) disableTree(children[i]->gameObject());
}

void Lifecycle::destroyHooksTree(GameObject& o) {
    for (std::size_t i = 0; i < o.componentList.size(); ++i) {
        Component& c = *o.componentList[i];
        if (c.destroyed) continue;
        c.destroyed = true;
        // Catches routines started by OnDisable, which runs after disable has stopped the earlier
        // ones.
        if (c.routineCount > 0) RoutineScheduler::stopAllOwnedBy(c);
        if (c.awoken && &c != o.objectTransform) c.OnDestroy();
    }
    const auto& children = o.objectTransform->children();
    for (std::size_t i = 0; i < children.size(); ++i) destroyHooksTree(children[i]->gameObject());
}

void Lifecycle::deleteTree(GameObject& o) {
    noteStructureChange();
    // Memory goes only in compact(), so every pointer in the world's lists
    // stays readable (and flagged destroyed) until the lists are cleaned.
    World& w = world();
    while (!o.objectTransform->children().empty()) {
        Transform* child = o.objectTransform->children().back();
        child->detachFromParent();
        deleteTree(child->gameObject());
    }
    // Also flags components that a hook added to this object after destroyHooksTree had passed it.
    for (auto& c : o.componentList) c->destroyed = true;
    o.deleted = true;
    w.objectGraveyard.push_back(&o);
}

void Lifecycle::destroyComponentNow(Component& c) {
    if (c.destroyed) return;
    disable(c, true);
    c.destroyed = true;
    noteStructureChange();
    if (c.routineCount > 0) RoutineScheduler::stopAllOwnedBy(c);
    if (c.awoken) c.OnDestroy();
    auto& list = c.owner->componentList;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Ownership moves to the graveyard instead of ending here, because world() may still point
        // to the component; compact() frees it.
        world().componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void Lifecycle::compact() {
    World& w = world();
    if (w.objectGraveyard.empty() && w.componentGraveyard.empty()) return;
    auto gone = [](const Component* c) { return c == nullptr || c->destroyed; };
    // The lists are cleaned before anything is deleted, since the tests read flags inside the dead
    // objects themselves.
    std::erase_if(w.components, gone);
    std::erase_if(w.startQueue, gone);
    std::erase_if(w.wakeQueue, gone);
    std::erase_if(w.objects, [](const GameObject* o) { return o->deleted; });
    std::vector<GameObject*> objects;
    objects.swap(w.objectGraveyard);
    // Frees the object with the components it still owns; those destroyed singly left its list
    // earlier and are freed by the next line.
    for (GameObject* o : objects) delete o;
    w.componentGraveyard.clear();
}

}  // namespace engine::detail
