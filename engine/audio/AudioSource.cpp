/*
 * Tracks what one source is playing in a fixed set of one-shot slots and a music slot, and passes
 * starts, stops and gains to the current audio device. Slots are not cleared when a sound ends:
 * sounding() asks the device each time, and a finished slot is simply reused. Volume and mute
 * changes are pushed to live voices by applyGains, while new plays take their gain from gainFor.
 * Disabling the source stops and blanks every slot.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool AudioSource::sounding(const Playing& p) const {
    // Voice slots may repeat across devices, so the serial must match before the device is asked
    // about the voice.
    return p.clip != nullptr && p.device == Audio::deviceSerial() && Audio::device().active(p.voice);
}

float AudioSource::gainFor(float scale) const { return muted ? 0.f : std::min(baseVolume * scale, 1.f); }

void AudioSource::applyGains() {
    AudioDevice& device = Audio::device();
    for (const Playing& p : oneShots)
        if (sounding(p)) device.setGain(p.voice, gainFor(p.scale));
    if (sounding(music)) device.setGain(music.voice, gainFor(1.f));
}

void AudioSource::setVolume(float volume) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too. A
    // volume of 1.7 becomes 1 and -0.2 becomes 0, but NaN and either infinity become 1.
    if (!(volume >= 0.f && volume <= 1.f)) {
        const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
        Log::error("AudioSource on \"{}\": volume {} is outside 0 to 1; using {}", gameObject().name(), volume,
                   clamped);
        volume = clamped;
    }
    baseVolume = volume;
    applyGains();
}

void AudioSource::setMute(bool mute) {
    if (mute == muted) return;
    muted = mute;
    applyGains();
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
    if (!std::isfinite(volumeScale) || volumeScale < 0.f) {
        Log::error("AudioSource on \"{}\": volume scale {} for \"{}\" is not a scale; not played", gameObject().name(),
                   volumeScale, clip.name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::error("AudioSource on \"{}\" is disabled; \"{}\" not played", gameObject().name(), clip.name());
        return;
    }
    // A free slot, else the oldest play makes room.
    Playing* slot = nullptr;
    // With all slots sounding and orders 5 to 20, the play numbered 5 is chosen and the new one
    // gets 21, if it gets a voice.
    for (Playing& p : oneShots) {
        if (!sounding(p)) {
            slot = &p;
            break;
        }
        if (slot == nullptr || p.order < slot->order) slot = &p;
    }
    AudioDevice& device = Audio::device();
    // Stopping before starting lets the device give the freed voice to the new sound.
    if (sounding(*slot)) device.stop(slot->voice);
    const Voice voice = device.start(clip, gainFor(volumeScale), false);
    *slot = voice.valid() ? Playing{&clip, voice, Audio::deviceSerial(), volumeScale, ++playOrder} : Playing{};
}

int AudioSource::oneShotsPlaying() const {
    return static_cast<int>(
        std::count_if(oneShots.begin(), oneShots.end(), [this](const Playing& p) { return sounding(p); }));
}

void AudioSource::playMusic(const AudioClip& clip, bool loop) {
    if (!isActiveAndEnabled()) {
        Log::error("AudioSource on \"{}\" is disabled; music \"{}\" not played", gameObject().name(), clip.name());
        return;
    }
    stopMusic();
    const Voice voice = Audio::device().start(clip, gainFor(1.f), loop);
    // With every voice busy the slot still holds the music, as if it were playing, so the state stays coherent.
    music = Playing{&clip, voice, Audio::deviceSerial(), 1.f, ++playOrder};
    musicLoops = loop;
    musicPaused = false;
}

MusicState AudioSource::musicState() const {
    // The clip decides first, because stopMusic leaves musicLoops as it was and an empty slot must
    // still read as Stopped.
    if (music.clip == nullptr) return MusicState::Stopped;
    if (musicPaused) return MusicState::Paused;
    // A looping track (or one that got no voice) plays until stopped; a single pass ends with its voice.
    if (musicLoops || !music.voice.valid()) return MusicState::Playing;
    return sounding(music) ? MusicState::Playing : MusicState::Stopped;
}

void AudioSource::pauseMusic() {
    if (musicState() != MusicState::Playing) return;
    // Music without a live voice still changes state here, so pause and resume behave alike
    // whether or not it can be heard.
    if (sounding(music)) Audio::device().pause(music.voice);
    musicPaused = true;
}

void AudioSource::resumeMusic() {
    if (musicState() != MusicState::Paused) return;
    if (sounding(music)) Audio::device().resume(music.voice);
    musicPaused = false;
}

void AudioSource::stopMusic() {
    if (sounding(music)) Audio::device().stop(music.voice);
    music = Playing{};
    musicPaused = false;
}

void AudioSource::OnDisable() {
    AudioDevice& device = Audio::device();
    for (Playing& p : oneShots) {
        if (sounding(p)) device.stop(p.voice);
        p = Playing{};
    }
    stopMusic();
}

}  // namespace engine
