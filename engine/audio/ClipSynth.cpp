#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMinAttack = 0.002f;
constexpr float kEndFade = 0.012f;

// Additive harmonics: each partial is dropped once it passes Nyquist.
double pitched(Waveform wave, double phase, double frequency, double nyquist) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(phase);
        case Waveform::Triangle: {
            double sum = 0.0;
            for (int n = 1, sign = 1; n <= 9 && n * frequency < nyquist; n += 2, sign = -sign)
                sum += sign * std::sin(n * phase) / (n * n);
            return sum * 8.0 / (kTwoPi * kTwoPi / 4.0);  // peak 1 for the full series
        }
        case Waveform::Square: {
            double sum = 0.0;
            for (int n = 1; n <= 9 && n * frequency < nyquist; n += 2) sum += std::sin(n * phase) / n;
            return sum * 8.0 / kTwoPi;  // 4/pi
        }
        case Waveform::Saw: {
            double sum = 0.0;
            for (int n = 1; n <= 8 && n * frequency < nyquist; ++n) sum += std::sin(n * phase) / n;
            return sum * 2.0 / (kTwoPi / 2.0);
        }
        case Waveform::Noise:
            return 0.0;
    }
    return 0.0;
}

// Rise, exponential fall, and a raised-cosine fade over the last few milliseconds.
double envelope(const ToneLayer& layer, double t, double attack, double fade) {
    double level = t < attack ? 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * t / attack) : 1.0;
    if (t >= attack && layer.decay > 0.f) level = std::exp(-(t - attack) / layer.decay);
    const double untilEnd = layer.duration - t;
    if (untilEnd < fade) level *= 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * std::max(untilEnd, 0.0) / fade);
    return level;
}

double glide(double from, double to, double progress) {
    if (to <= 0.0 || to == from) return from;
    return from * std::pow(to / from, progress);
}

bool sane(const ToneLayer& l) {
    return std::isfinite(l.start) && l.start >= 0.f && std::isfinite(l.duration) && l.duration > 0.f &&
           std::isfinite(l.frequency) && l.frequency > 0.f && std::isfinite(l.gain) && std::isfinite(l.attack) &&
           std::isfinite(l.decay) && l.decay >= 0.f && std::isfinite(l.cutoff) && l.cutoff > 0.f &&
           std::isfinite(l.frequencyEnd) && l.frequencyEnd >= 0.f && std::isfinite(l.cutoffEnd) && l.cutoffEnd >= 0.f;
}

}  // namespace

std::unique_ptr<AudioClip> synthesize(const ClipRecipe& recipe, int sampleRate) {
    const double rate = sampleRate;
    const double nyquist = rate * 0.5;
    double end = 0.0;
    for (const ToneLayer& l : recipe.layers)
        if (sane(l)) end = std::max(end, static_cast<double>(l.start + l.duration));
    const bool wraps = recipe.length > 0.f;
    const auto count = static_cast<std::size_t>(std::ceil((wraps ? recipe.length : end) * rate));
    std::vector<float> mix(count, 0.f);

    for (std::size_t index = 0; index < recipe.layers.size(); ++index) {
        const ToneLayer& layer = recipe.layers[index];
        if (!sane(layer)) {
            Log::error("Sound \"{}\": layer {} has a negative or non-finite time, pitch or level; skipped", recipe.name,
                       index);
            continue;
        }
        const double attack = std::max(layer.attack, kMinAttack);
        const double fade = std::min<double>(kEndFade, layer.duration * 0.25);
        const auto first = static_cast<std::size_t>(std::llround(layer.start * rate));
        const auto samples = static_cast<std::size_t>(std::llround(layer.duration * rate));
        std::uint32_t noise = 0x9e3779b9u * static_cast<std::uint32_t>(index + 1);
        double phase = 0.0;
        double lowpassed = 0.0;
        for (std::size_t i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double progress = t / layer.duration;
            double value;
            if (layer.wave == Waveform::Noise) {
                noise = noise * 1664525u + 1013904223u;
                const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                const double cutoff = std::min(glide(layer.cutoff, layer.cutoffEnd, progress), nyquist * 0.9);
                const double alpha = 1.0 - std::exp(-kTwoPi * cutoff / rate);
                lowpassed += alpha * (white - lowpassed);
                value = lowpassed;
            } else {
                const double frequency = glide(layer.frequency, layer.frequencyEnd, progress);
                value = pitched(layer.wave, phase, frequency, nyquist);
                phase = std::fmod(phase + kTwoPi * frequency / rate, kTwoPi);
            }
            std::size_t at = first + i;
            if (at >= count) {
                if (!wraps || count == 0) break;
                at %= count;
            }
            mix[at] += static_cast<float>(value * envelope(layer, t, attack, fade) * layer.gain);
        }
    }

    float loudest = 0.f;
    for (float s : mix) loudest = std::max(loudest, std::abs(s));
    const float peak = std::clamp(recipe.peak, 0.f, 1.f);
    if (loudest > 0.f)
        for (float& s : mix) s *= peak / loudest;
    return std::make_unique<AudioClip>(recipe.name, sampleRate, std::move(mix));
}

}  // namespace engine
