#pragma once

#include "engine/audio/AudioDevice.h"

#include <array>
#include <utility>

namespace engine {

/// Plays nothing, but keeps voices alive for as long as their clips would
/// sound (by Time's real time), so sources behave as they do with speakers:
/// headless runs and runs without an output device use it.
class SilentAudioDevice : public AudioDevice {
public:
    /// As many voices as the mixer backend has channels.
    static constexpr int kVoices = 48;

    const char* name() const override { return "silent"; }
    Voice start(const AudioClip& clip, float gain, bool loop) override;
    void setGain(Voice voice, float gain) override;
    void pause(Voice voice) override;
    void resume(Voice voice) override;
    void stop(Voice voice) override;
    bool active(Voice voice) const override;
    void forget(const AudioClip& clip) override;

    /// The gain a voice was last given, or -1 for an inactive voice.
    float gainOf(Voice voice) const;
    /// Voices sounding or paused now.
    int activeCount() const;

private:
    struct Slot {
        std::uint32_t serial = 0;
        std::uint32_t clipId = 0;
        bool busy = false;
        bool loop = false;
        bool paused = false;
        float gain = 0.f;
        double length = 0.0;
        double playedBeforePause = 0.0;
        double resumedAt = 0.0;
    };
    const Slot* find(Voice voice) const;
    Slot* find(Voice voice) { return const_cast<Slot*>(std::as_const(*this).find(voice)); }

    std::array<Slot, kVoices> slots{};
};

}  // namespace engine
