#pragma once

#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

/// A weak handle to a game object or component: reads as null once the object
/// is destroyed. This is how anything is kept across frames. Copying is free.
template <typename T>
class ObjectRef {
public:
    ObjectRef() = default;
    /// Refers to `object`, or to nothing when it is null.
    ObjectRef(T* object) : pointer(object), objectId(object ? object->instanceId() : ObjectId{}) {}  // NOLINT
    /// Refers to `object`.
    ObjectRef(T& object) : ObjectRef(&object) {}  // NOLINT
    /// Converts from a reference to a derived type.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    ObjectRef(const ObjectRef<U>& other) : ObjectRef(static_cast<T*>(other.get())) {}  // NOLINT

    /// The object, or null once it has been destroyed (or was never set).
    T* get() const { return Object::isAlive(objectId) ? pointer : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Forgets the object.
    void reset() { *this = ObjectRef{}; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.get() == b; }

private:
    T* pointer = nullptr;
    ObjectId objectId;
};

}  // namespace engine
