/*
 * Keeps one program-wide map from names to skin templates; registering a name again replaces its
 * template.
 */
#include "game/world/SkinObjectLibrary.h"

#include <map>

namespace {

std::map<std::string, engine::Template<engine::GameObject>, std::less<>>& library() {
    static std::map<std::string, engine::Template<engine::GameObject>, std::less<>> skins;
    return skins;
}

}  // namespace

void SkinObjectLibrary::Register(const std::string& name, engine::Template<engine::GameObject> skin) {
    library()[name] = std::move(skin);
}

// The pointer leads into the map itself: later registrations of other names leave it valid,
// Clear() makes it dangle.
const engine::Template<engine::GameObject>* SkinObjectLibrary::Find(const std::string& name) {
    const auto found = library().find(name);
    return found == library().end() ? nullptr : &found->second;
}

void SkinObjectLibrary::Clear() { library().clear(); }
