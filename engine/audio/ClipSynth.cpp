/*
 * Renders a recipe of tone and noise layers into one mono clip. Each valid layer is generated
 * sample by sample, shaped by a rise, a decay and an end fade, and added into a shared mix buffer,
 * which is finally scaled to the recipe's peak. A recipe with a positive length makes a buffer of
 * exactly that duration, and layers running past its end wrap round to the start; otherwise the
 * buffer ends with the last layer. Invalid layers are logged and left out.
 */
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

// Additive harmonics: each partial is dropped once it passes Nyquist. Partial
// n comes from partial n - 1 by one rotation, so a sample costs a single sincos.
double pitched(Waveform wave, double phase, double frequency, double nyquist) {
    if (wave == Waveform::Sine) return std::sin(phase);
    int last = 1;
    double scale = 1.0;
    switch (wave) {
        case Waveform::Triangle:
            last = 9, scale = 32.0 / (kTwoPi * kTwoPi);
            break;  // 8/pi^2
        case Waveform::Square:
            last = 9, scale = 8.0 / kTwoPi;
            break;  // 4/pi
        case Waveform::Saw:
            last = 8, scale = 4.0 / kTwoPi;
            break;  // 2/pi
        case Waveform::Sine:
        case Waveform::Noise:
            return 0.0;
    }
    const double s1 = std::sin(phase);
    const double c1 = std::cos(phase);
    double sn = s1;
    double cn = c1;
    double sum = 0.0;
    // At a 44100 Hz rate Nyquist is 22050, so a 5000 Hz tone keeps partials 1 to 4 (20000 Hz) and
    // drops the fifth (25000 Hz).
    for (int n = 1; n <= last && n * frequency < nyquist; ++n) {
        const bool odd = n % 2 == 1;
        if (wave == Waveform::Saw)
            sum += sn / n;
        else if (odd && wave == Waveform::Square)
            sum += sn / n;
        else if (odd)
            sum += (n % 4 == 1 ? sn : -sn) / (n * n);
        // Angle addition: sin((n+1)p) = sin(np)cos(p) + cos(np)sin(p). The result waits in next
        // because the cosine line still needs the old sine.
        const double next = sn * c1 + cn * s1;
        cn = cn * c1 - sn * s1;
        sn = next;
    }
    return sum * scale;
}

// Raised-cosine ramp from 0 at x = 0 to 1 at x = 1.
double ramp(double x) { return 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * std::clamp(x, 0.0, 1.0)); }

// Per-sample factor of an exponential glide from `from` to `to` over `samples` (1 for no glide).
double glideStep(double from, double to, std::size_t samples) {
    // An end value of 0 means no glide. From 440 to 880 over 44100 samples, the step is the
    // 44100th root of 2, so the pitch doubles by the end.
    if (to <= 0.0 || to == from || samples == 0) return 1.0;
    return std::pow(to / from, 1.0 / static_cast<double>(samples));
}

// A negative attack passes, since synthesize raises it to kMinAttack; a negative gain passes too
// and just inverts the layer.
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
        // The fade takes at most a quarter of the layer: 5 ms for a 20 ms layer, the full 12 ms
        // from 48 ms upwards.
        const double fade = std::min<double>(kEndFade, layer.duration * 0.25);
        const auto first = static_cast<std::size_t>(std::llround(layer.start * rate));
        const auto samples = static_cast<std::size_t>(std::llround(layer.duration * rate));
        // Seeding from the layer index makes each render of a recipe identical, while its noise
        // layers differ from one another.
        std::uint32_t noise = 0x9e3779b9u * static_cast<std::uint32_t>(index + 1);
        // Pitch, cut-off and the decay advance by a constant factor per sample: exponential curves without a pow or
        // exp per sample. The rise and the end fade are short, so they get the exact ramp.
        double frequency = layer.frequency;
        const double frequencyStep = glideStep(layer.frequency, layer.frequencyEnd, samples);
        double cutoff = layer.cutoff;
        const double cutoffStep = glideStep(layer.cutoff, layer.cutoffEnd, samples);
        const double decayStep = layer.decay > 0.f ? std::exp(-1.0 / (layer.decay * rate)) : 1.0;
        const auto attackSamples = static_cast<std::size_t>(attack * rate);
        const auto fadeSamples = static_cast<double>(fade * rate);
        double decayed = 1.0;
        double phase = 0.0;
        double lowpassed = 0.0;
        for (std::size_t i = 0; i < samples; ++i) {
            double value;
            if (layer.wave == Waveform::Noise) {
                noise = noise * 1664525u + 1013904223u;
                // The upper 24 bits, divided by 2^23 and shifted down by 1, give a value from -1
                // up to just below 1.
                const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                // Coefficient of a one-pole low-pass filter, recomputed per sample because the
                // cut-off may glide. At 44100 Hz a 1000 Hz cut-off gives about 0.13.
                const double alpha = 1.0 - std::exp(-kTwoPi * std::min(cutoff, nyquist * 0.9) / rate);
                lowpassed += alpha * (white - lowpassed);
                value = lowpassed;
                cutoff *= cutoffStep;
            } else {
                value = pitched(layer.wave, phase, frequency, nyquist);
                // Phase is accumulated rather than computed from time, so it stays continuous
                // while the pitch glides.
                phase += kTwoPi * frequency / rate;
                if (phase >= kTwoPi) phase -= kTwoPi;
                frequency *= frequencyStep;
            }
            double level = decayed;
            // The decay holds at 1 during the rise and starts after it, so the two curves meet at
            // full level. It then falls to about 0.37 after layer.decay seconds.
            if (i < attackSamples)
                level = ramp(static_cast<double>(i) / static_cast<double>(attackSamples));
            else
                decayed *= decayStep;
            // Reaches 0 on the last sample, so the layer ends at zero level without a click.
            const double untilEnd = static_cast<double>(samples - 1 - i);
            if (untilEnd < fadeSamples) level *= ramp(untilEnd / fadeSamples);
            std::size_t at = first + i;
            // Start and duration are rounded separately, so even a non-wrapping layer can overrun
            // slightly and is cut here. When wrapping, a 2 s buffer at 44100 Hz has 88200 samples;
            // a 1 s layer starting at 1.5 s puts its second half at samples 0 to 22049.
            if (at >= count) {
                if (!wraps || count == 0) break;
                at %= count;
            }
            mix[at] += static_cast<float>(value * level * layer.gain);
        }
    }

    float loudest = 0.f;
    for (float s : mix) loudest = std::max(loudest, std::abs(s));
    const float peak = std::clamp(recipe.peak, 0.f, 1.f);
    // Quiet mixes are raised as well as loud ones lowered, so layer gains matter only relative to
    // each other: loudest 1.6 with peak 0.8 halves every sample. A silent mix skips this, avoiding
    // a division by zero.
    if (loudest > 0.f)
        for (float& s : mix) s *= peak / loudest;
    return std::make_unique<AudioClip>(recipe.name, sampleRate, std::move(mix));
}

}  // namespace engine
