#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <string>

/// The skin objects that shop items name (`Item::SkinObject()`), by name. Scene builders register them;
/// the ball looks them up when it dresses itself.
class SkinObjectLibrary {
public:
    /// Registers (or replaces) the template called `name`.
    static void Register(const std::string& name, engine::Template<engine::GameObject> skin);
    /// The template called `name`, or null.
    static const engine::Template<engine::GameObject>* Find(const std::string& name);
    /// Forgets every template (tests).
    static void Clear();
};
