#pragma once

#include "engine/core/Component.h"

/// Keeps the strip the SDK's banner covers free of the interface: each frame, the banner's height (none while
/// no banner shows) becomes the safe area's bottom reserve, so every screen stands above it.
class BannerSpace : public engine::Component {
protected:
    void Update() override;
};
