#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"

#include <glm/vec4.hpp>

namespace Pelkin::Meta::RVModules {

/// The picture of the best reward hidden in the room.
class BestRewardArea : public engine::Component {
public:
    engine::ObjectRef<engine::Image> image;

    /// Shows `sprite` tinted `color`.
    void SetUp(engine::SpritePtr sprite, glm::vec4 color);
};

}  // namespace Pelkin::Meta::RVModules
