// Shipped assets through SDL's file layer: SDL_RWFromFile opens a relative name from the APK's assets on Android
// (falling back to the app's internal storage) and from the file system elsewhere, so one reader serves both.

#include "engine/core/AssetReader.h"

#include <SDL.h>

#include <fmt/format.h>

#include <filesystem>

namespace engine {
namespace {

constexpr Sint64 kReserveLimit = Sint64{64} << 20;

std::string defaultFolder() {
#if defined(__ANDROID__)
    return {};
#else
    // SDL_GetBasePath works before SDL_Init; it ends with a separator.
    char* base = SDL_GetBasePath();
    if (!base) return "assets";  // the working folder's, the best guess left
    std::string folder = std::string(base) + "assets";
    SDL_free(base);
    return folder;
#endif
}

std::string& folder() {
    static std::string path = defaultFolder();
    return path;
}

std::string locate(std::string_view name) {
    if (name.empty() || name.front() == '/' || folder().empty()) return std::string(name);
    return folder() + "/" + std::string(name);
}

}  // namespace

const std::string& AssetFolder() { return folder(); }
void setAssetFolder(std::string path) { folder() = std::move(path); }

AssetBytes readAsset(std::string_view name) {
    AssetBytes asset;
    const std::string path = locate(name);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        asset.error = fmt::format("asset \"{}\" cannot be opened ({}): {}", name, path, SDL_GetError());
        return asset;
    }
    // The size is known for files and APK assets alike; a stream that does not say is read to its end. A folder
    // opens as a file of absurd size (and no bytes), so the size is not trusted before the bytes are there.
    const Sint64 size = SDL_RWsize(file);
    if (size > 0 && size <= kReserveLimit) asset.bytes.reserve(static_cast<std::size_t>(size));
    char chunk[16384];
    for (;;) {
        const std::size_t got = SDL_RWread(file, chunk, 1, sizeof chunk);
        if (got == 0) break;
        asset.bytes.append(chunk, got);
    }
    SDL_RWclose(file);
    // Some file systems (a page's, in memory) open a folder as an empty file of no size at all.
    std::error_code ignored;
    if (asset.bytes.empty() && std::filesystem::is_directory(path, ignored)) {
        asset.error = fmt::format("asset \"{}\" ({}) is a folder, not a file", name, path);
        return asset;
    }
    // A read that ends early (a file cut while it was read, a storage fault) stops at fewer bytes than the size.
    if (size >= 0 && static_cast<Sint64>(asset.bytes.size()) != size) {
        asset.error =
            fmt::format("asset \"{}\" ({}) was cut short: {} of {} bytes read", name, path, asset.bytes.size(), size);
        asset.bytes.clear();
    }
    return asset;
}

}  // namespace engine
