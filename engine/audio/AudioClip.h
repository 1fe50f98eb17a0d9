#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A sound held in memory as mono float samples in [-1, 1]. Clips are made at
/// start-up (synthesised) and live as long as anything may play them; a clip
/// going away tells the audio device to drop what it prepared from it.
class AudioClip {
public:
    /// Takes the samples; a sample rate below 1 logs an error and becomes 44100.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The name it was made under, for log lines and look-ups.
    const std::string& name() const { return clipName; }
    /// Samples per second.
    int sampleRate() const { return rate; }
    /// The samples, mono.
    std::span<const float> samples() const { return data; }
    /// Duration in seconds.
    float length() const { return static_cast<float>(data.size()) / static_cast<float>(rate); }
    /// Process-unique id; devices key what they prepare from a clip by it.
    std::uint32_t id() const { return clipId; }

private:
    std::string clipName;
    int rate;
    std::vector<float> data;
    std::uint32_t clipId;
};

}  // namespace engine
