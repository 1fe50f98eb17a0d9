#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

/// The board's own sound: the roll while it climbs (in the source's stoppable slot) and one-shots,
/// both silent while the game's sound is muted.
class LeaderboardAudio : public engine::Component {
public:
    /// The board's audio source (found on the same object when not set).
    engine::ObjectRef<engine::AudioSource> _audioSource;

    /// Plays `clip` once through the stoppable slot.
    void PlayRoll(const engine::AudioClip* clip);
    /// Plays `clip` once over whatever sounds.
    void PlayOneShot(const engine::AudioClip* clip);
    /// Stops the roll.
    void Stop();

private:
    engine::AudioSource* Source();
};
