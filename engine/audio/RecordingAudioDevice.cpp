/*
 * Notes each playback call in entries and passes it on to SilentAudioDevice, which alone decides
 * how long a voice lives.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/audio/AudioClip.h"

namespace engine {

Voice RecordingAudioDevice::start(const AudioClip& clip, float gain, bool loop) {
    // The base goes first because the entry needs the voice it returns. When no slot is free that
    // is an empty Voice, and the Start entry is written all the same.
    const Voice voice = SilentAudioDevice::start(clip, gain, loop);
    entries.push_back({Call::Start, voice, clip.name(), gain, loop});
    return voice;
}

void RecordingAudioDevice::setGain(Voice voice, float gain) {
    // Written before the base looks at the voice, so calls the base ignores are logged too.
    entries.push_back({Call::SetGain, voice, {}, gain, false});
    SilentAudioDevice::setGain(voice, gain);
}

void RecordingAudioDevice::pause(Voice voice) {
    entries.push_back({Call::Pause, voice, {}, 0.f, false});
    SilentAudioDevice::pause(voice);
}

void RecordingAudioDevice::resume(Voice voice) {
    entries.push_back({Call::Resume, voice, {}, 0.f, false});
    SilentAudioDevice::resume(voice);
}

void RecordingAudioDevice::stop(Voice voice) {
    entries.push_back({Call::Stop, voice, {}, 0.f, false});
    SilentAudioDevice::stop(voice);
}

std::vector<float> RecordingAudioDevice::startGains() const {
    std::vector<float> gains;
    for (const Entry& e : entries)
        if (e.call == Call::Start) gains.push_back(e.gain);
    return gains;
}

}  // namespace engine
