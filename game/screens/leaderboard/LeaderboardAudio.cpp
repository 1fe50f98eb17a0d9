#include "game/screens/leaderboard/LeaderboardAudio.h"

#include "engine/core/GameObject.h"
#include "game/world/SoundManager.h"

engine::AudioSource* LeaderboardAudio::Source() {
    if (!_audioSource) _audioSource = getComponent<engine::AudioSource>();
    engine::AudioSource* source = _audioSource.get();
    return source && source->isActiveAndEnabled() ? source : nullptr;
}

void LeaderboardAudio::PlayRoll(const engine::AudioClip* clip) {
    if (!clip || SoundManager::IsMuted()) return;
    // The music slot is the one a source can stop on demand, which the board needs when it is cut short.
    if (engine::AudioSource* source = Source()) source->playMusic(*clip, false);
}

void LeaderboardAudio::PlayOneShot(const engine::AudioClip* clip) {
    if (!clip || SoundManager::IsMuted()) return;
    if (engine::AudioSource* source = Source()) source->playOneShot(*clip);
}

void LeaderboardAudio::Stop() {
    if (engine::AudioSource* source = Source()) source->stopMusic();
}
