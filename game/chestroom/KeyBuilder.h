#pragma once

#include "engine/core/Template.h"

namespace Pelkin::Meta::RVModules {

class ChestRoomKeysManager;
class KeyCanvas;
class KeyCollectable;

/// The keys' default look for scene builders: the gold key pickup and the overlay of keys held.
namespace KeyBuilder {

/// A spinning gold key with a glow, a shadow and a burst on collection; it floats where it is placed.
engine::Template<KeyCollectable> KeyTemplate();
/// The overlay (its own canvas) with one slot per key the chest room needs.
engine::Template<KeyCanvas> KeyCanvasTemplate(int slots = 3);
/// Gives `manager` the default key and chest-room panel.
void AssignDefaults(ChestRoomKeysManager& manager);

}  // namespace KeyBuilder

}  // namespace Pelkin::Meta::RVModules
