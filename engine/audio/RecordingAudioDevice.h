#pragma once

#include "engine/audio/SilentAudioDevice.h"

#include <string>
#include <vector>

namespace engine {

/// A silent device that writes down every call, for tests of code that plays
/// sounds. Voices live and end exactly as on the silent device.
class RecordingAudioDevice : public SilentAudioDevice {
public:
    enum class Call { Start, SetGain, Pause, Resume, Stop };
    struct Entry {
        Call call;
        Voice voice;
        std::string clip;   ///< Start: the clip's name
        float gain = 0.f;   ///< Start, SetGain
        bool loop = false;  ///< Start
    };

    const char* name() const override { return "recording"; }
    Voice start(const AudioClip& clip, float gain, bool loop) override;
    void setGain(Voice voice, float gain) override;
    void pause(Voice voice) override;
    void resume(Voice voice) override;
    void stop(Voice voice) override;

    /// Every call so far, in order (calls on inactive voices included).
    std::vector<Entry> entries;
    /// Gains of the Start entries, in order.
    std::vector<float> startGains() const;
};

}  // namespace engine
