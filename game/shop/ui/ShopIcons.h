#pragma once

#include "engine/ui/Sprite.h"

#include <string>

namespace Pelkin::Shop::UI {

/// Tile and preview icons of the shop's items, drawn once on the CPU: a lit
/// glossy ball in its skin's pattern, or a tapering streak in a trail's
/// colours. Names are the catalogue's icon names.
class ShopIcons {
public:
    /// The icon called `name`; a neutral ball for an unknown name.
    static engine::SpritePtr Find(const std::string& name);
    /// The grey "still to unlock" ball shown on locked tiles.
    static engine::SpritePtr Locked();
    /// Starts drawing every item's icon and the locked one on a worker thread, so the shop screen's build only
    /// takes them. Main thread; later calls do nothing.
    static void Prepare();
    /// Forgets the drawn icons (tests).
    static void Clear();
};

}  // namespace Pelkin::Shop::UI
