// The only file of this folder that talks to SDL.
#include "engine/storage/PrefPath.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// SDL's path in a page is always /libsdl/<org>/<app>/ (web/pre.js keeps it on IndexedDB). A program under Node
// (the unit tests) follows XDG_DATA_HOME as SDL does on Linux, so each test gets its own folder there too; a
// page's environment never names it.
std::string xdgPrefPath(std::string path, const char* org, const char* app, std::string& error) {
    for (const char* part : {org, app}) {
        path += '/';
        path += part;
        struct stat info {};
        if (::mkdir(path.c_str(), 0700) != 0 &&
            (errno != EEXIST || ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            error = "cannot create " + path + ": " + (errno == EEXIST ? "a file is in the way" : std::strerror(errno));
            return {};
        }
    }
    return path + '/';
}

}  // namespace
#endif

namespace engine::detail {

std::string platformPrefPath(const char* org, const char* app, std::string& error) {
#ifdef __EMSCRIPTEN__
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) return xdgPrefPath(home, org, app, error);
#endif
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
