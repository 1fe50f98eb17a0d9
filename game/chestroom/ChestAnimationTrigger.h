#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace Pelkin::Meta::RVModules {

class Chest;

/// Told by the opening animation the moment the lid is open; passes it on to its chest.
class ChestAnimationTrigger : public engine::Component {
public:
    engine::ObjectRef<Chest> chest;

    /// The lid is open.
    void ChestOpened();
};

}  // namespace Pelkin::Meta::RVModules
