#pragma once

#include <cstdint>

namespace engine {

/// Identity of a live engine object: a slot and the generation it had when the
/// object was made. A destroyed object's identity never matches again.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

/// Base of game objects and components: gives each one an identity that weak
/// references (ObjectRef) can test without owning the object.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's identity; valid from construction until destruction.
    ObjectId instanceId() const { return objectId; }

    /// Whether an object with this identity still exists (main thread only).
    static bool isAlive(ObjectId id);

    virtual ~Object();

protected:
    Object();

private:
    ObjectId objectId;
};

}  // namespace engine
