#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Queries.h"
#include "engine/core/TypeName.h"

#include <mutex>

namespace Pelkin::Pattern {

/// Base of a manager that exists once per scene. Instance finds it in the
/// loaded scenes on first use and again after its object is gone (a scene
/// reload); it never creates one.
template <typename T>
class SingletonMB : public engine::Component {
public:
    /// The scene's manager of type T, or null when the scene has none.
    static T* Instance() {
        std::lock_guard guard(_lock);
        if (T* cached = _instance.get()) return cached;
        _instance = engine::findFirstActive<T>();
        if (engine::countAll<T>() >= 2)
            engine::Log::warning("There is more than one manager of this type in this scene : " +
                                 engine::simpleTypeName<T>());
        return _instance.get();
    }

    /// Switches the object of Instance on or off; nothing happens without one.
    static void SetActive(bool _Active) {
        if (T* instance = Instance()) instance->gameObject().setActive(_Active);
    }

protected:
    /// Called when the manager is destroyed.
    virtual void OnDestroySpecific() {}
    void OnDestroy() final { OnDestroySpecific(); }

private:
    inline static engine::ObjectRef<T> _instance;
    inline static std::mutex _lock;
};

}  // namespace Pelkin::Pattern
