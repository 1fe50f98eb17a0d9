#pragma once

// Engine-internal: the only place that talks to SDL's audio and the SDL mixer.

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the default output through the SDL mixer. On failure returns null and
/// puts the reason in `failure`; nothing stays open then.
std::unique_ptr<AudioDevice> openSdlMixerDevice(std::string& failure);

}  // namespace engine
