/*
 * Keeps one audio device installed at a time and swaps it as a whole. Start-up, shutdown and a
 * late switch to the speakers all go through setDevice, which puts a silent device in place of
 * null, so device() has something to return from the first call on.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/sdl/SdlMixerDevice.h"
#include "engine/core/Log.h"

#include <string>

namespace engine {
namespace {

struct State {
    std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    // Starts at 1, so the 0 in an AudioSource entry that has not played matches no device.
    std::uint32_t serial = 1;
};

// Never destroyed: clips held in statics elsewhere tell the device about their
// end during exit, whatever order statics go in.
State& state() {
    static State& s = *new State;
    return s;
}

}  // namespace

void Audio::openSpeakers() {
    std::string failure;
    std::unique_ptr<AudioDevice> mixer = openSdlMixerDevice(failure);
    if (mixer) {
        setDevice(std::move(mixer));
        Log::info("Audio: playing through the {}", device().name());
    } else {
        setDevice(nullptr);
        Log::info("Audio: no output device ({}); sounds are silent", failure);
    }
}

void Audio::startUp(AudioOutput output) {
    if (output == AudioOutput::Speakers) {
        openSpeakers();
    } else {
        setDevice(nullptr);
        Log::info("Audio: silent output (a headless run, or a page waiting for the player's first touch)");
    }
    SoundBank::synthesizeInBackground();
}

void Audio::shutDown() {
    // Goes first: each clip's destructor calls forget on the device still installed here.
    SoundBank::release();
    setDevice(nullptr);
}

AudioDevice& Audio::device() { return *state().device; }

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    State& s = state();
    s.device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    s.serial += 1;
}

std::uint32_t Audio::deviceSerial() { return state().serial; }

}  // namespace engine
