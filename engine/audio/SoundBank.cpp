/*
 * Describes the game's built-in sounds as recipes of tone and noise layers, renders them on worker
 * threads and serves the finished clips by name. The recipes are built once, with the bank, on
 * first use. Starting a synthesis fills a list of futures; the first call that needs clips waits
 * for all of them, moves them into the clip list and has the audio device prepare each one.
 * Releasing empties the clip list, after which a new synthesis can start.
 */
#include "engine/audio/SoundBank.h"

#include "engine/async/Background.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <array>
#include <future>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Equal-tempered pitches used below, Hz.
constexpr float kF2 = 87.31f, kG2 = 98.00f, kA2 = 110.00f, kC3 = 130.81f;
constexpr float kF3 = 174.61f, kG3 = 196.00f, kA3 = 220.00f, kB3 = 246.94f;
constexpr float kC4 = 261.63f, kD4 = 293.66f, kE4 = 329.63f, kF4 = 349.23f, kG4 = 392.00f, kA4 = 440.00f;
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kE6 = 1318.51f, kG6 = 1567.98f;
constexpr float kC7 = 2093.00f, kE7 = 2637.02f, kG7 = 3135.96f, kC8 = 4186.01f;

ToneLayer tone(Waveform wave, float start, float duration, float frequency, float gain, float decay,
               float attack = 0.004f) {
    ToneLayer l;
    l.wave = wave;
    l.start = start;
    l.duration = duration;
    l.frequency = frequency;
    l.gain = gain;
    l.decay = decay;
    l.attack = attack;
    return l;
}

ToneLayer glideTone(Waveform wave, float duration, float from, float to, float gain, float decay) {
    ToneLayer l = tone(wave, 0.f, duration, from, gain, decay);
    l.frequencyEnd = to;
    return l;
}

// A noise layer is shaped by its cut-offs, so the frequency passed on is only a filler. A
// cutoffEnd of 0 keeps the cut-off where it starts.
ToneLayer noise(float start, float duration, float cutoff, float cutoffEnd, float gain, float decay, float attack) {
    ToneLayer l = tone(Waveform::Noise, start, duration, 1.f, gain, decay, attack);
    l.cutoff = cutoff;
    l.cutoffEnd = cutoffEnd;
    return l;
}

// A struck bell: the fundamental with two quieter inharmonic partials that die first.
void bell(std::vector<ToneLayer>& layers, float start, float frequency, float duration, float gain) {
    // Everything scales with `duration`: at 0.8 s the fundamental decays with a time constant of
    // 0.28 s, while the partials last 0.48 s and 0.32 s with constants of 0.096 s and 0.048 s.
    layers.push_back(tone(Waveform::Sine, start, duration, frequency, gain, duration * 0.35f, 0.002f));
    layers.push_back(
        tone(Waveform::Sine, start, duration * 0.6f, frequency * 2.76f, gain * 0.3f, duration * 0.12f, 0.002f));
    layers.push_back(
        tone(Waveform::Sine, start, duration * 0.4f, frequency * 5.4f, gain * 0.1f, duration * 0.06f, 0.002f));
}

std::vector<ClipRecipe> buildRecipes() {
    std::vector<ClipRecipe> r;
    r.push_back({"click",
                 {glideTone(Waveform::Sine, 0.05f, 1800.f, 1100.f, 1.f, 0.015f),
                  tone(Waveform::Triangle, 0.f, 0.04f, 900.f, 0.4f, 0.012f)},
                 0.5f});
    r.push_back({"blip", {glideTone(Waveform::Triangle, 0.09f, kE5 * 1.3f, kE6, 1.f, 0.05f)}, 0.5f});
    // The second note enters at 0.07 s, before the first ends at 0.09 s, so no gap is heard
    // between them. With no length given, the clip ends with its last layer, at 0.45 s.
    r.push_back(
        {"coin",
         {tone(Waveform::Triangle, 0.f, 0.09f, kB5, 0.8f, 0.08f),
          tone(Waveform::Triangle, 0.07f, 0.38f, kE6, 1.f, 0.12f), tone(Waveform::Sine, 0.07f, 0.3f, kE7, 0.2f, 0.07f)},
         0.55f});
    {
        ClipRecipe chime{"chime", {}, 0.55f};
        bell(chime.layers, 0.f, kC6, 0.8f, 1.f);
        r.push_back(chime);
    }
    {
        ClipRecipe up{"chime_up", {}, 0.55f};
        bell(up.layers, 0.f, kC6, 0.45f, 0.8f);
        bell(up.layers, 0.07f, kE6, 0.45f, 0.8f);
        bell(up.layers, 0.14f, kG6, 0.6f, 1.f);
        r.push_back(up);
    }
    {
        ClipRecipe fanfare{"fanfare", {}, 0.6f};
        const std::array<float, 4> notes{kC5, kE5, kG5, kC6};
        // Notes start 0.09 s apart and overlap; the last starts at 0.27 s and is held until 1.17
        // s. Each is doubled an octave higher at a quarter of its gain.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const float start = 0.09f * static_cast<float>(i);
            const bool last = i + 1 == notes.size();
            fanfare.layers.push_back(
                tone(Waveform::Triangle, start, last ? 0.9f : 0.4f, notes[i], 1.f, last ? 0.4f : 0.15f, 0.006f));
            fanfare.layers.push_back(
                tone(Waveform::Sine, start, last ? 0.8f : 0.3f, notes[i] * 2.f, 0.25f, last ? 0.25f : 0.1f, 0.006f));
        }
        r.push_back(fanfare);
    }
    r.push_back({"thud",
                 {glideTone(Waveform::Sine, 0.35f, 150.f, 45.f, 1.f, 0.09f),
                  noise(0.f, 0.2f, 900.f, 150.f, 1.6f, 0.05f, 0.002f)},
                 0.7f});
    // The long attacks, 0.16 s of 0.38 s in the first layer, make the noise swell in rather than
    // strike.
    r.push_back(
        {"whoosh",
         {noise(0.f, 0.38f, 300.f, 2600.f, 1.f, 0.12f, 0.16f), noise(0.04f, 0.3f, 600.f, 1500.f, 0.6f, 0.1f, 0.12f)},
         0.45f});
    {
        ClipRecipe sparkle{"sparkle", {}, 0.45f};
        const std::array<float, 5> notes{kG6, kC7, kE7, kG7, kC8};
        for (std::size_t i = 0; i < notes.size(); ++i)
            sparkle.layers.push_back(
                tone(Waveform::Sine, 0.05f * static_cast<float>(i), 0.25f, notes[i], 0.6f, 0.07f, 0.002f));
        r.push_back(sparkle);
    }
    r.push_back({"pop",
                 {glideTone(Waveform::Sine, 0.13f, 260.f, 780.f, 1.f, 0.05f),
                  glideTone(Waveform::Triangle, 0.1f, 520.f, 1560.f, 0.3f, 0.04f)},
                 0.6f});
    {
        ClipRecipe gem{"gem", {}, 0.5f};
        bell(gem.layers, 0.f, kG6, 0.7f, 1.f);
        bell(gem.layers, 0.06f, kC7, 0.5f, 0.4f);
        r.push_back(gem);
    }
    r.push_back({"tick",
                 {tone(Waveform::Sine, 0.f, 0.03f, 2400.f, 1.f, 0.007f, 0.002f),
                  noise(0.f, 0.02f, 4000.f, 0.f, 0.5f, 0.005f, 0.002f)},
                 0.4f});
    {
        // One bar of eighth notes per chord at 120 beats a minute: C, G, Am, F.
        ClipRecipe loop{"music_loop", {}, 0.4f, 8.f};
        // `chord` holds four notes from low to high, which `pattern` picks by index, so its
        // entries must stay within 0 to 3.
        struct Bar {
            float bass;
            std::array<float, 4> chord;
        };
        const std::array<Bar, 4> bars{Bar{kC3, {kC4, kE4, kG4, kC5}}, Bar{kG2, {kG3, kB3, kD4, kG4}},
                                      Bar{kA2, {kA3, kC4, kE4, kA4}}, Bar{kF2, {kF3, kA3, kC4, kF4}}};
        const std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 2, 1};
        // Four bars of 2 s fill the 8 s length exactly. The last eighth note starts at 6 + 7 ×
        // 0.25 = 7.75 s and lasts 0.5 s, so its final 0.25 s wraps onto the start of the clip and
        // the loop joins without a cut.
        for (std::size_t b = 0; b < bars.size(); ++b) {
            const float barStart = 2.f * static_cast<float>(b);
            loop.layers.push_back(tone(Waveform::Sine, barStart, 1.9f, bars[b].bass, 0.6f, 0.8f, 0.02f));
            for (std::size_t n = 0; n < pattern.size(); ++n)
                loop.layers.push_back(tone(Waveform::Triangle, barStart + 0.25f * static_cast<float>(n), 0.5f,
                                           bars[b].chord[static_cast<std::size_t>(pattern[n])], 0.35f, 0.22f, 0.01f));
        }
        r.push_back(loop);
    }
    return r;
}

// Outside collect, `clips` and `pending` are not both filled: rendering starts only when both are
// empty, and collecting moves everything from one to the other.
struct Bank {
    std::vector<ClipRecipe> recipes = buildRecipes();
    std::vector<std::unique_ptr<AudioClip>> clips;
    // Clips rendering on worker threads, in the order of the recipes.
    std::vector<std::future<std::unique_ptr<AudioClip>>> pending;
    std::unique_ptr<AudioClip> silence;
};

// Takes the clips rendered in the background, waiting for any still rendering, and hands them to the device
// (on the calling thread: devices are not shared with the workers).
void collect(Bank& b) {
    if (b.pending.empty()) return;
    TracePhase phase("sound synthesis (waited)");
    b.clips.reserve(b.pending.size());
    for (auto& clip : b.pending) {
        // get() blocks until this clip is rendered and can be called only once per future, which
        // is why the list is cleared after the loop.
        b.clips.push_back(clip.get());
        Audio::device().prepare(*b.clips.back());
    }
    b.pending.clear();
}

Bank& bank() {
    // Clips still held when this static is destroyed at exit call Audio::device() from their
    // destructors; that works because the audio state is never destroyed.
    static Bank b;
    return b;
}

}  // namespace

void SoundBank::synthesizeInBackground() {
    Bank& b = bank();
    // A repeated call neither renders twice nor disturbs work in progress.
    if (!b.clips.empty() || !b.pending.empty()) return;
    // One worker a clip: the long music loop then sets the time, not the sum of every clip. The recipes are
    // never changed, so the workers may read them.
    b.pending.reserve(b.recipes.size());
    // The lambda refers to the element inside b.recipes, not to a loop copy, so it stays valid
    // after this function returns. The engine:: prefix is needed because a plain synthesize would
    // name the member function of SoundBank.
    for (const ClipRecipe& recipe : b.recipes)
        b.pending.push_back(startInBackground([&recipe] { return engine::synthesize(recipe); }));
}

void SoundBank::synthesize() {
    synthesizeInBackground();
    collect(bank());
}

// Collecting first means that no worker is still rendering when the clips go. References handed
// out by clip() end here, so nothing may play them afterwards.
void SoundBank::release() {
    collect(bank());
    bank().clips.clear();
    bank().silence.reset();
}

// Waits for the whole bank, not just the named clip, if rendering is still under way. The
// reference stays good until release().
const AudioClip& SoundBank::clip(std::string_view name) {
    Bank& b = bank();
    collect(b);
    for (const auto& c : b.clips)
        if (c->name() == name) return *c;
    Log::error("SoundBank: no sound named \"{}\"{}; playing silence", name,
               b.clips.empty() ? " (the bank is not synthesised yet)" : "");
    // Made at the first miss and shared by later ones: 441 zero samples at 44100 Hz, or 10 ms. It
    // is kept apart from `clips`, so has() does not find it.
    if (!b.silence) b.silence = std::make_unique<AudioClip>("silence", kSynthSampleRate, std::vector<float>(441, 0.f));
    return *b.silence;
}

// Also waits for pending clips; false for every name, without a log line, while nothing has been
// synthesised.
bool SoundBank::has(std::string_view name) {
    collect(bank());
    for (const auto& c : bank().clips)
        if (c->name() == name) return true;
    return false;
}

// Needs no synthesis and does not wait, since the recipes exist as soon as the bank does.
std::span<const ClipRecipe> SoundBank::recipes() { return bank().recipes; }

}  // namespace engine
