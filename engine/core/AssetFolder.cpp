/*
 * Holds the one asset folder path, set from WENDRIX_ASSET_DIR on first use and replaced whole by
 * setAssetFolder.
 */
#include "engine/core/AssetFolder.h"

#ifndef WENDRIX_ASSET_DIR
#define WENDRIX_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

std::string& folder() {
    static std::string path = WENDRIX_ASSET_DIR;
    return path;
}

}  // namespace

const std::string& AssetFolder() { return folder(); }
void setAssetFolder(std::string path) { folder() = std::move(path); }

}  // namespace engine
