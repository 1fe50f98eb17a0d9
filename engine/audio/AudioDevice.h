#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

/// One sound playing on a device. A voice that has ended, or whose slot has
/// since gone to another sound, reads as inactive; every call on it is a no-op.
struct Voice {
    int slot = -1;
    std::uint32_t serial = 0;
    /// Whether a device ever handed this out.
    bool valid() const { return slot >= 0; }
};

/// The sound output under the audio sources: mixes any number of overlapping
/// voices. Called on the main thread only. Backends: the SDL mixer (speakers),
/// a silent one (headless runs, no device) and a recording one (tests).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Short name for log lines ("SDL mixer", "silent").
    virtual const char* name() const = 0;
    /// Starts `clip` at `gain` (0 to 1); with `loop` it repeats until stopped.
    /// Returns an invalid voice when every voice is busy.
    virtual Voice start(const AudioClip& clip, float gain, bool loop) = 0;
    /// Changes the gain (0 to 1) of a playing or paused voice.
    virtual void setGain(Voice voice, float gain) = 0;
    /// Holds a voice where it is; resume() carries on from there.
    virtual void pause(Voice voice) = 0;
    virtual void resume(Voice voice) = 0;
    /// Ends a voice now.
    virtual void stop(Voice voice) = 0;
    /// Whether the voice is still sounding or paused.
    virtual bool active(Voice voice) const = 0;
    /// Readies `clip` for playing (format conversion), so its first play allocates nothing.
    virtual void prepare(const AudioClip& clip) { (void)clip; }
    /// The clip is going away: voices playing it end and whatever was prepared from it is freed.
    virtual void forget(const AudioClip& clip) = 0;
};

}  // namespace engine
