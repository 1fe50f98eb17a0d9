#pragma once

#include <string>

namespace engine {

/// The folder the program reads its shipped assets from (fonts/, data/): the build's assets folder, where the
/// build copies them. One folder for every reader, so fonts and authored data never disagree on where they are.
const std::string& AssetFolder();
/// Points every reader at another folder (tests, tools).
void setAssetFolder(std::string path);

}  // namespace engine
