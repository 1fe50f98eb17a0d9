/*
 * Gives each object a slot and generation pair and tests later whether that pair still names a
 * live object. Construction reuses a freed slot or appends one; destruction bumps the slot's
 * generation.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot 0 is never handed out, so a default ObjectId is never alive.
struct Registry {
    std::vector<std::uint32_t> generations{0};
    std::vector<std::uint32_t> freeSlots;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    if (!r.freeSlots.empty()) {
        objectId.slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        objectId.slot = static_cast<std::uint32_t>(r.generations.size());
        r.generations.push_back(1);
    }
    objectId.generation = r.generations[objectId.slot];
}

Object::~Object() {
    Registry& r = registry();
    // An id of slot 3, generation 1 stops matching here, before slot 3 can be reused.
    ++r.generations[objectId.slot];
    r.freeSlots.push_back(objectId.slot);
}

bool Object::isAlive(ObjectId id) {
    const Registry& r = registry();
    return id.slot != 0 && id.slot < r.generations.size() && r.generations[id.slot] == id.generation;
}

}  // namespace engine
