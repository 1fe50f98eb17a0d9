#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"

#include <vector>

namespace Pelkin::Meta::RVModules {

class Chest;
class ChestRoomView;

/// Creates the chests of the grid once and prepares them for every visit.
class ChestArea : public engine::Component {
public:
    /// One chest of the grid.
    engine::Template<Chest> chestTemplate;
    /// Holds the chests (a grid layout places them).
    engine::ObjectRef<engine::Transform> chestGrid;
    /// The chests made so far, in grid order.
    std::vector<engine::ObjectRef<Chest>> chests;

    /// Whether the chests exist.
    bool IsInitialized() const { return !chests.empty(); }
    /// Makes the missing chests and closes every one, each wiggling 0.1 s after the previous.
    void FillGrid(int numberOfChests, ChestRoomView& view);
    /// Whether some chest is still closed.
    bool IsChestAvailable() const;
    /// Stops every chest's idle wiggle.
    void Clean();
};

}  // namespace Pelkin::Meta::RVModules
