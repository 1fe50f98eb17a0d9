#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <array>
#include <cstdint>

namespace engine {

class AudioClip;

/// State of an audio source's music slot.
enum class MusicState { Playing, Paused, Stopped };

/// One audio channel on an object: any number of overlapping one-shot plays
/// at a volume scale, one music slot, a volume and a mute switch that act on
/// everything the source plays. Disabling the source stops all of it.
class AudioSource : public Component {
public:
    /// One-shots of one source that can sound at once; a further play ends the oldest.
    static constexpr int kMaxOneShots = 16;

    /// Volume of everything this source plays, 0 to 1.
    float volume() const { return baseVolume; }
    /// Sets the volume (playing sounds follow); a value outside 0 to 1 logs an error and is clamped.
    void setVolume(float volume);
    /// While muted everything plays on silently, so unmuting brings back what is still sounding.
    bool mute() const { return muted; }
    void setMute(bool mute);

    /// Plays `clip` once at volume × `volumeScale` (capped at 1), over whatever
    /// is playing. A negative or non-finite scale, or a disabled source, logs an error and plays nothing.
    void playOneShot(const AudioClip& clip, float volumeScale = 1.f);
    /// One-shots still sounding.
    int oneShotsPlaying() const;

    /// Starts `clip` in the music slot (replacing any music there), looping when `loop`: Playing.
    void playMusic(const AudioClip& clip, bool loop = true);
    /// Playing → Paused; any other state is left as it is.
    void pauseMusic();
    /// Paused → Playing; any other state is left as it is.
    void resumeMusic();
    /// Any state → Stopped.
    void stopMusic();
    /// Music that was not looping reads as Stopped once it has played to its end.
    MusicState musicState() const;
    /// The clip in the music slot, or null when Stopped.
    const AudioClip* musicClip() const { return musicState() == MusicState::Stopped ? nullptr : music.clip; }

protected:
    void OnDisable() override;

private:
    struct Playing {
        const AudioClip* clip = nullptr;
        Voice voice;
        std::uint32_t device = 0;  // Audio::deviceSerial() when it started
        float scale = 1.f;
        std::uint64_t order = 0;
    };
    bool sounding(const Playing& p) const;
    float gainFor(float scale) const;
    void applyGains();

    std::array<Playing, kMaxOneShots> oneShots{};
    Playing music;
    bool musicLoops = false;
    bool musicPaused = false;
    std::uint64_t playOrder = 0;
    float baseVolume = 1.f;
    bool muted = false;
};

}  // namespace engine
