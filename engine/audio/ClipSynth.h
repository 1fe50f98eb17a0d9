#pragma once

// Sounds made from a few enveloped tones and noise bands instead of sample
// files: small, tweakable in code, identical on every run.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Shape of one tone layer. The pitched shapes are summed from harmonics
/// below the Nyquist frequency, so high notes stay clean.
enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// One enveloped tone (or noise band) within a clip.
struct ToneLayer {
    Waveform wave = Waveform::Sine;
    /// When it starts and how long it lasts, seconds; it always ends on a short fade to silence.
    float start = 0.f;
    float duration = 0.2f;
    /// Pitch at its start and at its end (0: no glide), Hz; the glide is exponential, so it sounds even.
    float frequency = 440.f;
    float frequencyEnd = 0.f;
    /// Peak level relative to the other layers.
    float gain = 1.f;
    /// Rise time, seconds (at least 2 ms, so no layer starts with a click).
    float attack = 0.005f;
    /// Time constant of the exponential fall after the rise, seconds (0: held until the end fade).
    float decay = 0.1f;
    /// Noise only: low-pass cut-off at the start and the end (0: no glide), Hz.
    float cutoff = 2000.f;
    float cutoffEnd = 0.f;
};

/// A clip to synthesise.
struct ClipRecipe {
    std::string name;
    std::vector<ToneLayer> layers;
    /// Loudest sample after mixing, 0 to 1.
    float peak = 0.6f;
    /// Clip length, seconds; 0 ends it with its last layer. Layers running
    /// past a given length wrap to the start, so a looped clip has no seam.
    float length = 0.f;
};

/// Sample rate of synthesised clips.
inline constexpr int kSynthSampleRate = 44100;

/// Renders a recipe. Noise is seeded from the layer's place in the recipe, so a recipe always sounds the same.
std::unique_ptr<AudioClip> synthesize(const ClipRecipe& recipe, int sampleRate = kSynthSampleRate);

}  // namespace engine
