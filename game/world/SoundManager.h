#pragma once

#include "engine/async/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

#include <string>
#include <vector>

/// The game's one sound service: short sounds that never pile up, a mute
/// switch and a music channel, all on one audio source. The first one made
/// lives for the whole run; later ones destroy themselves.
class SoundManager : public engine::Component {
public:
    /// State of the music channel.
    enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

    /// A clip and the plays of it now holding a slot.
    struct Sound {
        /// The clip played (scene data; null plays nothing).
        const engine::AudioClip* clip = nullptr;
        /// Plays of this record that have not yet freed their slot.
        int simultaneousPlayCount = 0;
    };

    /// Settings key of the mute switch.
    inline static const std::string MUTE_PREF_KEY = "MutePreference";
    /// Stored value: muted.
    static constexpr int MUTED = 1;
    /// Stored value: not muted (also what an absent key means).
    static constexpr int UN_MUTED = 0;
    /// Settings key of the music switch.
    inline static const std::string MUSIC_PREF_KEY = "MusicPreference";
    /// Stored value: music off.
    static constexpr int MUSIC_OFF = 0;
    /// Stored value: music on (also what an absent key means).
    static constexpr int MUSIC_ON = 1;

    /// The live sound service, or null when none exists.
    static SoundManager* Instance() { return _instance.get(); }
    /// Raised with the new muted state whenever the mute switch flips.
    inline static engine::Event<bool> MuteStatusChanged;
    /// Raised with true when music has just been switched on, false when off.
    inline static engine::Event<bool> MusicStatusChanged;

    /// How many plays of one sound may overlap.
    int maxSimultaneousSounds = 7;
    Sound soundButton;               ///< user-interface button click
    Sound soundCurrency;             ///< coin collected
    Sound soundRewarded;             ///< final finish gate reached
    Sound soundPlayerDeath;          ///< ball destroyed
    Sound soundEndMultiplierPassed;  ///< intermediate finish gate passed
    Sound soundObstaclePass;         ///< obstacle passed
    /// The one channel for sounds and music: the audio source on this object.
    engine::ObjectRef<engine::AudioSource> audioSource;
    /// State of the music channel as this service drove it.
    PlayingState musicState = PlayingState::Stopped;

    /// Plays `sound` once unless it already holds every slot; the n-th
    /// overlapping play (from 0) is at maxVolumeScale / (n + 1) when
    /// `autoScaleVolume`. Its slot frees after 70 % of the clip. `sound` must
    /// outlive that (the service's own records do).
    void PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
    /// The same play as a routine for a caller to start on this service.
    engine::Routine CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);

    /// Plays `music.clip` in the music slot (looping when `loop`) unless music is switched off.
    void PlayMusic(const Sound& music, bool loop);
    /// Playing → Paused; otherwise nothing.
    void PauseMusic();
    /// Paused → Playing; otherwise nothing.
    void ResumeMusic();
    /// Any state → Stopped.
    void StopMusic();

    /// Whether the stored mute switch is on (off on a fresh install).
    static bool IsMuted();
    /// Whether the stored music switch is off (on on a fresh install).
    static bool IsMusicOff();
    /// Flips and stores the mute switch, tells MuteStatusChanged and mutes or unmutes the channel.
    void ToggleMute();
    /// Flips and stores the music switch, pauses or resumes the music, tells MusicStatusChanged.
    void ToggleMusic();
    /// Mutes or unmutes the channel for now, storing nothing.
    void SetMute(bool isMuted);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct PendingSlot {
        Sound* sound;
        double freeAt;
    };

    // The audio source, found on first need so calls made before Start work too.
    engine::AudioSource* Channel();
    // Steps 1 to 4 of a play; false when the sound was skipped.
    bool BeginPlay(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
    static float SlotSeconds(const Sound& sound) { return 0.7f * sound.clip->length(); }

    inline static engine::ObjectRef<SoundManager> _instance;
    // Slots of PlaySound calls waiting to be freed; a plain list instead of one
    // routine per play, because a routine's frame is a heap allocation and a
    // coin sound plays many times a level.
    std::vector<PendingSlot> _pendingSlots;
};
