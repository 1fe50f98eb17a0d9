#pragma once

#include <string>

namespace engine {

/// The app's persistent data folder (SDL's preferences path), created when missing, ending with '/'; on first
/// use the temporaries of writes killed in an earlier run are deleted from it (RemoveLeftoverTemporaries).
/// Empty, with one error line, when no such folder can be made; callers then write nothing.
const std::string& DataFolder();

/// Forgets the cached folder so the next DataFolder() asks again (tests point XDG_DATA_HOME elsewhere).
void resetDataFolderForTests();

}  // namespace engine
