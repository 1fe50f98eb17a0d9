#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PrefPath.h"

#include <forward_list>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kOrganisation = "Wendrix";
constexpr const char* kApplication = "Wendrix";

std::mutex& folderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Every folder ever returned stays alive, so a reference handed out before a
// test reset never dangles; `current` is the one DataFolder() returns now.
struct FolderCache {
    std::forward_list<std::string> kept;
    const std::string* current = nullptr;
};

FolderCache& cache() {
    static FolderCache folders;
    return folders;
}

}  // namespace

const std::string& DataFolder() {
    std::lock_guard lock(folderMutex());
    FolderCache& folders = cache();
    if (!folders.current) {
        std::string error;
        std::string path = detail::platformPrefPath(kOrganisation, kApplication, error);
        if (path.empty()) {
            Log::error("DataFolder: no writable data folder ({}); nothing will be saved this run", error);
        } else {
            if (path.back() != '/') path += '/';
            // A write killed between its temporary and the rename leaves the temporary behind; nothing is
            // writing yet, so whatever matches is such a leftover.
            RemoveLeftoverTemporaries(path);
        }
        folders.kept.push_front(std::move(path));
        folders.current = &folders.kept.front();
    }
    return *folders.current;
}

void resetDataFolderForTests() {
    std::lock_guard lock(folderMutex());
    cache().current = nullptr;
}

}  // namespace engine
