// The only file of this folder that talks to SDL.
#include "engine/storage/PrefPath.h"

#include <SDL.h>

namespace engine::detail {

std::string platformPrefPath(const char* org, const char* app, std::string& error) {
    // Documented to work before SDL_Init, so storage can open before the window exists.
    char* path = SDL_GetPrefPath(org, app);
    if (!path) {
        error = SDL_GetError();
        return {};
    }
    std::string result(path);
    SDL_free(path);
    return result;
}

}  // namespace engine::detail
