#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <functional>
#include <string>

namespace engine {

/// A named factory of a fresh object hierarchy whose main component is T:
/// the engine's form of an authored object template.
template <typename T>
struct Template {
    /// Name shown in errors, usually the authored template's name.
    std::string name;
    /// Builds the hierarchy under `parent` (null: a root) and returns its T.
    std::function<T&(Transform* parent)> build;

    /// Whether the template can build anything.
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Builds `from` under `parent`. The whole hierarchy exists before any of its
/// components wakes. An empty template logs an error and returns null.
template <typename T>
T* Instantiate(const Template<T>& from, Transform* parent = nullptr) {
    if (!from.build) {
        Log::error("Instantiate: template \"{}\" has nothing to build", from.name);
        return nullptr;
    }
    T* result = nullptr;
    {
        ConstructionScope scope;
        result = &from.build(parent);
    }
    return result;
}

}  // namespace engine
