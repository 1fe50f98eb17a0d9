#pragma once

#include "engine/core/Lifecycle.h"

#include <string_view>
#include <vector>

namespace engine {

/// The first component of type T, in creation order, whose object is active in
/// the hierarchy, across the loaded scenes (persistent one included); null if none.
/// Objects already queued for destruction are not found.
template <typename T>
T* findFirstActive() {
    for (Component* c : detail::world().components)
        if (c != nullptr)
            if (auto* found = dynamic_cast<T*>(c))
                if (c->gameObject().activeInHierarchy() && !c->gameObject().isDestroyQueued()) return found;
    return nullptr;
}

/// How many components of type T exist across the loaded scenes, active or not,
/// leaving out those queued for destruction.
template <typename T>
int countAll() {
    int count = 0;
    for (Component* c : detail::world().components)
        if (c != nullptr && dynamic_cast<T*>(c) && !c->gameObject().isDestroyQueued()) ++count;
    return count;
}

/// Appends every object named `name` across the loaded scenes, active or not, in creation order, to `out`,
/// leaving out those queued for destruction (automation finds the controls it taps by name).
inline void findObjectsNamed(std::string_view name, std::vector<GameObject*>& out) {
    for (GameObject* o : detail::world().objects)
        if (o != nullptr && !o->isDestroyQueued() && o->name() == name) out.push_back(o);
}

}  // namespace engine
