/*
 * Plays short sounds and one music track through a single audio source, under stored mute and
 * music switches. Each sound record counts the plays that hold a slot: BeginPlay takes the slot,
 * then either Update (for PlaySound) or the routine itself (for CRPlaySound) gives it back once
 * SlotSeconds has passed. Music is a small state machine on musicState, which the pause, resume
 * and toggle calls check before they touch the channel.
 */
#include "game/world/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"

#include <algorithm>

void SoundManager::Awake() {
    // A second service removes its whole object and returns before registering, so _instance keeps
    // pointing at the first.
    if (SoundManager* live = Instance(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // A level's worth of overlapping plays, so steady play never grows the list.
    _pendingSlots.reserve(64);
}

void SoundManager::Start() {
    if (Instance() != this) return;
    if (!Channel())
        engine::Log::error("SoundManager on '{}' has no AudioSource: sounds stay silent", gameObject().name());
}

engine::AudioSource* SoundManager::Channel() {
    // The stored mute switch is applied at the moment the source is found, so even the first sound
    // respects it; later calls return the kept reference.
    if (!audioSource) {
        audioSource = getComponent<engine::AudioSource>();
        if (audioSource) audioSource->setMute(IsMuted());
    }
    return audioSource.get();
}

bool SoundManager::BeginPlay(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (sound.simultaneousPlayCount >= maxSimultaneousSounds) return false;
    if (!sound.clip) {
        engine::Log::error("SoundManager: a sound without a clip was played; it stays silent");
        return false;
    }
    // n counts the plays already holding a slot: with a scale of 1, the first play has volume 1,
    // the second 1/2 and the third 1/3.
    const int n = sound.simultaneousPlayCount;
    sound.simultaneousPlayCount = n + 1;
    float volume = maxVolumeScale;
    if (autoScaleVolume) volume = maxVolumeScale / static_cast<float>(n + 1);
    if (engine::AudioSource* channel = Channel()) channel->playOneShot(*sound.clip, volume);
    return true;
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (!BeginPlay(sound, autoScaleVolume, maxVolumeScale)) return;
    _pendingSlots.push_back({&sound, engine::Time::time() + SlotSeconds(sound)});
}

// Frees its own slot and adds nothing to _pendingSlots; otherwise Update would lower the count a
// second time.
engine::Routine SoundManager::CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (!BeginPlay(sound, autoScaleVolume, maxVolumeScale)) co_return;
    co_await engine::WaitForSeconds{SlotSeconds(sound)};
    --sound.simultaneousPlayCount;
}

void SoundManager::Update() {
    const double now = engine::Time::time();
    std::erase_if(_pendingSlots, [now](const PendingSlot& slot) {
        if (now < slot.freeAt) return false;
        --slot.sound->simultaneousPlayCount;
        return true;
    });
}

void SoundManager::PlayMusic(const Sound& music, bool loop) {
    // A request made while music is off is dropped and musicState stays as it was, so switching
    // music on later does not start this clip.
    if (IsMusicOff()) return;
    if (!music.clip) {
        engine::Log::error("SoundManager: music without a clip was played; it stays silent");
        return;
    }
    if (engine::AudioSource* channel = Channel()) channel->playMusic(*music.clip, loop);
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    if (engine::AudioSource* channel = Channel()) channel->pauseMusic();
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    if (engine::AudioSource* channel = Channel()) channel->resumeMusic();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* channel = Channel()) channel->stopMusic();
    musicState = PlayingState::Stopped;
}

bool SoundManager::IsMuted() { return engine::Settings::getInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }
bool SoundManager::IsMusicOff() { return engine::Settings::getInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF; }

void SoundManager::ToggleMute() {
    const bool wasMuted = IsMuted();
    engine::Settings::setInt(MUTE_PREF_KEY, wasMuted ? UN_MUTED : MUTED);
    // The setting is stored before the event, so a listener that calls IsMuted sees the new value;
    // the channel is set only after raise returns.
    MuteStatusChanged.raise(!wasMuted);
    SetMute(!wasMuted);
}

void SoundManager::ToggleMusic() {
    const bool wasOff = IsMusicOff();
    if (wasOff) {
        engine::Settings::setInt(MUSIC_PREF_KEY, MUSIC_ON);
        if (musicState == PlayingState::Paused) ResumeMusic();
    } else {
        engine::Settings::setInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState == PlayingState::Playing) PauseMusic();
    }
    MusicStatusChanged.raise(wasOff);
}

void SoundManager::SetMute(bool isMuted) {
    if (engine::AudioSource* channel = Channel()) channel->setMute(isMuted);
}
