#pragma once

#include "engine/ui/Sprite.h"

namespace Pelkin::Meta::RVModules {

/// One reward of the chest room: its picture and the coins it grants.
struct RewardInfo {
    /// Picture shown when the chest opens.
    engine::SpritePtr sprite;
    /// Coins granted.
    int amount = 0;
};

}  // namespace Pelkin::Meta::RVModules
