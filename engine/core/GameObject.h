#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

/// A named object in a scene: one transform plus components. Created with
/// GameObject::create, destroyed with Destroy; the engine owns it.
namespace detail {
// Bumped by the engine whenever the scene's structure changes (see GameObject::structureVersion).
inline std::uint64_t structureCounter = 1;
inline void noteStructureChange() { ++structureCounter; }
}  // namespace detail

class GameObject : public Object {
public:
    /// Makes an active object under `parent` (or a root of the active scene).
    /// Inside a construction scope, Awake and OnEnable wait for the scope's end.
    static GameObject& create(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return objectName; }
    void setName(std::string name) { objectName = std::move(name); }

    /// The object's own active flag.
    bool activeSelf() const { return selfActive; }
    /// Active itself and every ancestor active: the state in which its components run.
    bool activeInHierarchy() const { return hierarchyActive; }
    /// Switches the object on or off; the components below follow at once.
    void setActive(bool active);

    /// The transform (a RectTransform for UI objects).
    Transform& transform() const { return *objectTransform; }
    /// The scene the object belongs to.
    Scene& scene() const { return *owningScene; }
    /// Whether Destroy was called on it (it goes at the end of the frame).
    bool isDestroyQueued() const { return destroyQueued; }

    /// Adds a component built from `args`. On an active object outside a
    /// construction scope its Awake and OnEnable run before this returns.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args);
    /// The first component of type T (or derived from it), or null.
    template <typename T>
    T* getComponent() const;
    /// The first T on this object or below it, depth first.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    /// Appends every T on this object and below it to `out`, depth first.
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// Replaces the transform by one of type T (a RectTransform), keeping
    /// parent, children and local values. Call right after create.
    template <typename T>
    T& useTransform();
    /// Components in the order they were added; the transform is first.
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    /// Changes whenever any object is made or destroyed, gains or loses a component or its transform, a
    /// component is enabled or disabled, an object's activity changes, or an object moves in the hierarchy
    /// (parent or sibling order). Per-frame code keeps what it found by walking the scene until it changes.
    static std::uint64_t structureVersion() { return detail::structureCounter; }

private:
    friend struct detail::Lifecycle;
    friend class Transform;
    friend class SceneManager;
    friend void Destroy(GameObject&);

    GameObject(std::string name, Scene& scene);
    ~GameObject() override;
    void attach(std::unique_ptr<Component> component);
    void replaceTransform(std::unique_ptr<Transform> transform);

    std::string objectName;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool destroyQueued = false;
    bool deleted = false;
    Scene* owningScene;
    Transform* objectTransform = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
};

/// Queues an object and everything below it for destruction at the end of the
/// frame: OnDisable, then OnDestroy, then the objects are gone.
void Destroy(GameObject& object);
/// Queues one component for destruction at the end of the frame. A transform
/// cannot be destroyed alone (error line).
void Destroy(Component& component);
/// Keeps a root object (and its children) alive across scene loads. On a child
/// it applies to the child's root.
void DontDestroyOnLoad(GameObject& object);

/// While one lives, new components wait with Awake and OnEnable until the
/// outermost scope ends, so a whole hierarchy exists before any of it wakes.
/// Templates and scene builders run inside one.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

template <typename T, typename... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_base_of_v<Transform, T>, "use useTransform for transforms");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    attach(std::move(component));
    return result;
}

template <typename T>
T* GameObject::getComponent() const {
    for (const auto& component : componentList)
        if (!component->destroyed)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (Transform* child : objectTransform->children())
        if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return;
    for (const auto& component : componentList)
        if (!component->destroyed)
            if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
    for (Transform* child : objectTransform->children())
        child->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T& GameObject::useTransform() {
    static_assert(std::is_base_of_v<Transform, T>);
    auto transform = std::make_unique<T>();
    T& result = *transform;
    replaceTransform(std::move(transform));
    return result;
}

template <typename T>
T* Component::getComponent() const {
    return owner->getComponent<T>();
}

}  // namespace engine
