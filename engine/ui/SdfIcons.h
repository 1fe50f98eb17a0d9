#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

namespace engine {

/// The built-in icon set, drawn from signed-distance shapes.
enum class IconId {
    Coin,
    Key,
    Chest,
    Lock,
    Play,
    Gear,
    SoundOn,
    SoundOff,
    VibrationOn,
    VibrationOff,
    ShoppingCart,
    VideoCamera,
    CheckMark,
    Close,
    Arrow,
    Star,
    Count
};

/// Builds the icon distance fields once into the shared UI atlas; each icon
/// is a monochrome silhouette tinted by its image colour.
class SdfIcons {
public:
    /// Signed distance of `p` (icon space, -1..1, y up) to the icon's edge;
    /// negative inside.
    static float distance(IconId icon, glm::vec2 p);
    /// The atlas texture holding the icons (packed on first use).
    static const TexturePtr& atlas();
    /// Starts computing every icon's field on a worker thread, so that packing them on first use only copies
    /// texels into the atlas. Main thread; later calls do nothing.
    static void prepareInBackground();
    /// The atlas region of an icon (u0, v0, u1, v1).
    static glm::vec4 uvRect(IconId icon);
};

}  // namespace engine
