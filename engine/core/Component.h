#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class RoutineScheduler;
class GameObject;
class Transform;

namespace detail {
struct Lifecycle;
}

/// A behaviour attached to a game object. Override the hooks you need; each is
/// an empty virtual called by the engine's driver, so no override has to call
/// the base.
class Component : public Object {
public:
    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner; }
    /// The object's transform.
    Transform& transform() const;
    /// The owner's first component of type T, or null.
    template <typename T>
    T* getComponent() const;

    /// Whether the component itself is switched on (its object may still be inactive).
    bool enabled() const { return isEnabled; }
    /// Switches the component on or off; OnEnable / OnDisable follow when the object is active.
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy: the state in which it is updated.
    bool isActiveAndEnabled() const;

    /// Starts a frame routine owned by this component; it runs at once up to its
    /// first wait. It stops when the component is destroyed or its object is
    /// deactivated. Starting on an inactive object logs an error and returns an
    /// empty handle.
    RoutineHandle startRoutine(Routine routine);
    /// Stops one routine of this component; it never resumes.
    void stopRoutine(RoutineHandle handle);
    /// Stops every routine this component started.
    void stopAllRoutines();

    ~Component() override;

protected:
    Component() = default;

    /// Once, when the object is first active after the component was added.
    /// Sibling components exist but may not have had their own Awake yet.
    virtual void Awake() {}
    /// Each time the component becomes active and enabled (after Awake the first time).
    virtual void OnEnable() {}
    /// Once, before the first Update; every sibling has had Awake by now.
    virtual void Start() {}
    /// Every frame while active and enabled.
    virtual void Update() {}
    /// Every frame after every Update, routine and tween of the frame.
    virtual void LateUpdate() {}
    /// When the component stops being active and enabled, also before destruction.
    virtual void OnDisable() {}
    /// When the component or its object is destroyed, if Awake ran.
    virtual void OnDestroy() {}
    /// When a trigger contact with `other` begins.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// When the application is paused (true: going to background) or resumed (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class GameObject;
    friend class RoutineScheduler;
    friend struct detail::Lifecycle;

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool destroyQueued = false;
    bool destroyed = false;
    int routineCount = 0;
};

}  // namespace engine
