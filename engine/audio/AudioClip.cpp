#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

#include <atomic>

namespace engine {
namespace {

// Clips are rendered on worker threads at start-up (SoundBank), so ids are handed out atomically.
std::uint32_t nextClipId() {
    static std::atomic<std::uint32_t> next{0};
    return ++next;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), data(std::move(samples)), clipId(nextClipId()) {
    if (rate < 1) {
        Log::error("AudioClip \"{}\": sample rate {} is not a rate; using 44100", clipName, sampleRate);
        rate = 44100;
    }
}

AudioClip::~AudioClip() { Audio::device().forget(*this); }

}  // namespace engine
