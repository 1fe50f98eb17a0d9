#pragma once

#include "engine/core/Component.h"

namespace Pelkin::Shop {

/// Saves the shop's progress whenever the application pauses or resumes;
/// quitting sends a pause too, so a closed window keeps what was changed
/// since the last save. It lives on the "ShopSaver" object the runtime data
/// creates, which survives scene loads.
class ShopSaver : public engine::Component {
protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace Pelkin::Shop
