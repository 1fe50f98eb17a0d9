/*
 * Builds objects, attaches their components and takes requests to destroy them. Each object owns
 * its components through componentList, while world() holds plain pointers for the per-frame
 * passes. Nothing is freed by Destroy: it fills queues that Lifecycle::processDestroys works off
 * later. Hooks are left to Lifecycle, at once or, inside a ConstructionScope, when the outermost
 * scope ends.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

using detail::Lifecycle;
using detail::world;

GameObject& GameObject::create(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : SceneManager::activeScene();
    auto* object = new GameObject(std::move(name), scene);
    world().objects.push_back(object);
    detail::noteStructureChange();
    if (parent) object->objectTransform->setParent(parent, false);
    return *object;
}

GameObject::GameObject(std::string name, Scene& scene) : objectName(std::move(name)), owningScene(&scene) {
    // The transform goes straight into the first slot instead of through attach, so it is not in
    // world().components and gets no Update.
    auto transform = std::make_unique<Transform>();
    transform->owner = this;
    objectTransform = transform.get();
    componentList.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (selfActive == active) return;
    selfActive = active;
    detail::noteStructureChange();
    Lifecycle::refreshHierarchy(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    componentList.push_back(std::move(component));
    detail::noteStructureChange();
    auto& w = world();
    w.components.push_back(&c);
    // On an inactive object the component is only registered; refreshHierarchy wakes it when the
    // object becomes active.
    if (!hierarchyActive || deleted) return;
    if (w.constructionDepth > 0) w.wakeQueue.push_back(&c);
    else Lifecycle::wake(c);
}

void GameObject::replaceTransform(std::unique_ptr<Transform> transform) {
    Transform& old = *objectTransform;
    transform->owner = this;
    transform->localPos = old.localPos;
    transform->localRot = old.localRot;
    transform->localScl = old.localScl;
    Transform* parent = old.parentTransform;
    int index = old.siblingIndex();
    transform->childList = std::move(old.childList);
    for (Transform* child : transform->childList) child->parentTransform = transform.get();
    if (parent) {
        // Taking over the old slot keeps the sibling order unchanged.
        parent->childList[static_cast<std::size_t>(index)] = transform.get();
        transform->parentTransform = parent;
    }
    objectTransform = transform.get();
    detail::noteStructureChange();
    // Frees the old transform, so everything needed from `old` must have been read before this.
    componentList.front() = std::move(transform);
    objectTransform->onParentChanged(false);
}

void Destroy(GameObject& object) {
    if (object.destroyQueued) return;
    object.destroyQueued = true;
    auto& w = world();
    w.destroyObjects.push_back(&object);
    // The id is kept beside the pointer so that processDestroys can check it is alive before
    // following the pointer.
    w.destroyObjectIds.push_back(object.instanceId());
}

void Destroy(Component& component) {
    if (&component == &component.transform()) {
        Log::error("Destroy: a transform cannot be destroyed on its own; destroy the object \"{}\" instead",
                   component.gameObject().name());
        return;
    }
    auto& w = world();
    // Queuing a component twice is harmless: destroyComponentNow returns early once it is flagged
    // destroyed.
    w.destroyComponents.push_back(&component);
    w.destroyComponentIds.push_back(component.instanceId());
}

void DontDestroyOnLoad(GameObject& object) {
    Lifecycle::moveToScene(object.transform().root().gameObject(), SceneManager::persistentScene());
}

ConstructionScope::ConstructionScope() { ++world().constructionDepth; }

ConstructionScope::~ConstructionScope() {
    // With nested scopes only the last one to end brings the depth to 0 and wakes the queue.
    if (--world().constructionDepth == 0) Lifecycle::finishConstruction();
}

}  // namespace engine
