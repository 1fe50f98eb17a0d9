#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

/// Where sound goes.
enum class AudioOutput {
    Silent,    ///< headless runs and tests: nothing is opened
    Speakers,  ///< the platform's output through the SDL mixer, silent when none opens
};

/// The process's audio device. Before startUp (and after shutDown) a silent
/// device serves, so code that plays sounds runs anywhere, tests included.
class Audio {
public:
    /// Opens the output and synthesises the sound bank; logs one info line
    /// saying which device serves (and why it is silent, when it is).
    static void startUp(AudioOutput output);
    /// Frees the sound bank and closes the output; a silent device takes over.
    static void shutDown();
    /// Opens the speakers in place of the current device, keeping the sound bank (a browser allows sound only
    /// from the player's first touch on, so its shell starts silent and calls this then).
    static void openSpeakers();
    /// The current device.
    static AudioDevice& device();
    /// Replaces the device (tests install a recording one); null installs a silent one.
    static void setDevice(std::unique_ptr<AudioDevice> device);
    /// Changes whenever the device is replaced, so voices of an earlier device are not mistaken for current ones.
    static std::uint32_t deviceSerial();
};

}  // namespace engine
