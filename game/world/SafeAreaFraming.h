#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Camera.h"

/// Keeps the game's picture centred on the part of the screen nothing covers: with a banner at the bottom (or
/// uneven cut-outs) the view moves up by half the strip, so the ball keeps its place above the menu's buttons
/// and the track ahead is not lost under the banner. The picture still reaches every edge of the window.
class SafeAreaFraming : public engine::Component {
public:
    engine::ObjectRef<engine::Camera> Camera;

protected:
    void LateUpdate() override;
};
