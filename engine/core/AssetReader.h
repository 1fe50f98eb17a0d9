#pragma once

#include <string>
#include <string_view>

namespace engine {

/// One shipped asset read whole: its bytes, or the reason it could not be had.
struct AssetBytes {
    std::string bytes;
    /// Empty when the asset was read; otherwise a line naming the asset and where it was looked for.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// The folder shipped assets (fonts/, data/) are read from. On the desktop the `assets` folder next to the
/// program (the build copies one there); on Android it is empty, because SDL reads relative names from the APK's
/// assets.
const std::string& AssetFolder();
/// Points every reader at another folder (tests, tools); an empty path means the APK's assets on Android and the
/// working folder elsewhere.
void setAssetFolder(std::string path);

/// Reads the asset `name` ("data/shop.json", "fonts/Inter-Bold.otf") through SDL's file layer, from the asset
/// folder; an absolute path is read as it is (tests, tools). Every shipped file goes through here, so the desktop
/// and the APK read the same names. Logs nothing: the caller says what it falls back to.
AssetBytes readAsset(std::string_view name);

}  // namespace engine
