#pragma once

#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"
#include "game/chestroom/RewardInfo.h"

#include <vector>

namespace Pelkin::Meta::RVModules {

class Chest;
class ChestHidder;
class ChestRoomAdapter;
class KeyVisual;

/// The chest room's default look for scene builders: the panel with its grid of chests, key row,
/// best-reward card and offer buttons, each part also on its own.
namespace ChestRoomBuilder {

/// The whole panel (its own canvas above the screens), with the default rewards and sounds.
engine::Template<ChestRoomAdapter> PanelTemplate();
/// One chest of the grid with its lid, wiggle and opening.
engine::Template<Chest> ChestTemplate();
/// One room key of the row.
engine::Template<KeyVisual> KeyIconTemplate();
/// Reveal of a single big prize (a picture).
engine::Template<ChestHidder> RevealBigTemplate();
/// Reveal of a coin amount (a picture and the number).
engine::Template<ChestHidder> RevealTextTemplate();
/// Eight ordinary coin rewards.
std::vector<RewardInfo> DefaultRewards();
/// The best reward of the room.
RewardInfo DefaultBestReward();
/// A three-quarter arc with a fading tail, for rewarded-video buttons waiting for a video.
engine::SpritePtr LoadingSprite();

}  // namespace ChestRoomBuilder

}  // namespace Pelkin::Meta::RVModules
