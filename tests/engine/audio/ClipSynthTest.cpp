// Synthesised clips: right pitch and length, and soft edges, so that nothing
// the game plays clicks.

#include "EngineTest.h"

#include "engine/audio/ClipSynth.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

int signChanges(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.f) != (s[i] < 0.f)) ++n;
    return n;
}

float rms(std::span<const float> s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / double(s.size())));
}

float peakOf(std::span<const float> s) {
    float p = 0.f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

TEST(ClipSynth, PitchLengthAndLevelFollowTheRecipe) {
    struct Case {
        Waveform wave;
        float frequency;
        float frequencyEnd;
        float expectedCycles;  // over the one-second layer
    };
    const Case cases[] = {
        {Waveform::Sine, 440.f, 0.f, 440.f},
        {Waveform::Triangle, 220.f, 0.f, 220.f},
        {Waveform::Square, 330.f, 0.f, 330.f},
        {Waveform::Saw, 110.f, 0.f, 110.f},
        // An exponential glide from f0 to f1 covers (f1 - f0) / ln(f1 / f0) cycles a second.
        {Waveform::Sine, 200.f, 800.f, 600.f / std::log(4.f)},
    };
    for (const Case& c : cases) {
        ToneLayer layer;
        layer.wave = c.wave;
        layer.duration = 1.f;
        layer.frequency = c.frequency;
        layer.frequencyEnd = c.frequencyEnd;
        layer.decay = 0.f;
        const auto clip = synthesize({"t", {layer}, 0.5f});
        EXPECT_EQ(clip->samples().size(), 44100u);
        EXPECT_NEAR(clip->length(), 1.f, 1e-4f);
        EXPECT_NEAR(peakOf(clip->samples()), 0.5f, 1e-5f);
        EXPECT_NEAR(signChanges(clip->samples()) / 2.f, c.expectedCycles, c.expectedCycles * 0.01f + 1.f)
            << "wave " << static_cast<int>(c.wave) << " at " << c.frequency;
    }
    // Layers start where they are placed; the clip ends with the last one.
    ToneLayer late;
    late.start = 0.5f;
    late.duration = 0.25f;
    const auto clip = synthesize({"late", {late}});
    EXPECT_NEAR(clip->length(), 0.75f, 1e-4f);
    EXPECT_EQ(peakOf(clip->samples().first(22050)), 0.f);
}

TEST(ClipSynth, BankClipsAreShortAndSoftEdged) {
    SoundBank::synthesize();
    for (const ClipRecipe& recipe : SoundBank::recipes()) {
        ASSERT_TRUE(SoundBank::has(recipe.name)) << recipe.name;
        const AudioClip& clip = SoundBank::clip(recipe.name);
        const std::span<const float> s = clip.samples();
        const bool loops = recipe.length > 0.f;
        if (!loops) {
            EXPECT_GT(clip.length(), 0.02f) << recipe.name;
            EXPECT_LE(clip.length(), 1.2f) << recipe.name;
        }
        EXPECT_NEAR(peakOf(s), recipe.peak, 1e-4f) << recipe.name;
        // A clip that jumps in or out of sound clicks: its edges are near
        // silence, and a loop's seam is continuous.
        // Quarter of a millisecond at each end: a jump into or out of sound shows there.
        const std::size_t edge = 11;
        if (loops) {
            EXPECT_LT(std::abs(s.back() - s.front()), 0.05f * recipe.peak) << recipe.name;
        } else {
            EXPECT_LT(peakOf(s.first(edge)), 0.2f * recipe.peak) << recipe.name;
            EXPECT_LT(peakOf(s.last(edge)), 0.05f * recipe.peak) << recipe.name;
        }
    }
    LogCapture log;
    const AudioClip& missing = SoundBank::clip("no such sound");
    EXPECT_EQ(log.count(LogLevel::Error, "no such sound"), 1);
    EXPECT_EQ(peakOf(missing.samples()), 0.f);
}

TEST(ClipSynth, LoopedClipsWrapTheirTails) {
    // A note running past the end of a looped clip continues at its start.
    ToneLayer tail;
    tail.start = 0.9f;
    tail.duration = 0.3f;
    tail.decay = 0.f;
    const auto loop = synthesize({"loop", {tail}, 0.5f, 1.f});
    EXPECT_EQ(loop->samples().size(), 44100u);
    EXPECT_GT(rms(loop->samples().first(4410)), 0.2f);             // 0 to 0.1 s: the wrapped tail
    EXPECT_EQ(peakOf(loop->samples().subspan(8820, 26460)), 0.f);  // 0.2 to 0.8 s: silence
}

TEST(ClipSynth, BrokenLayersAreReportedAndSkipped) {
    ToneLayer good;
    ToneLayer negative;
    negative.duration = -1.f;
    ToneLayer nan;
    nan.frequency = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    const auto clip = synthesize({"mixed", {negative, good, nan}});
    EXPECT_EQ(log.count(LogLevel::Error, "\"mixed\""), 2);
    EXPECT_NEAR(clip->length(), good.duration, 1e-4f);
    EXPECT_NEAR(peakOf(clip->samples()), 0.6f, 1e-4f);
}

}  // namespace

// The bank renders its clips on worker threads; whoever asks first gets each recipe's own clip, sample for
// sample what rendering it here gives, under its own name.
TEST(ClipSynth, ClipsRenderedInTheBackgroundAreEachRecipesOwn) {
    SoundBank::release();
    SoundBank::synthesizeInBackground();
    SoundBank::synthesizeInBackground();  // a second start renders nothing twice
    for (const ClipRecipe& recipe : SoundBank::recipes()) {
        ASSERT_TRUE(SoundBank::has(recipe.name)) << recipe.name;
        const std::span<const float> background = SoundBank::clip(recipe.name).samples();
        const auto here = synthesize(recipe);
        ASSERT_EQ(background.size(), here->samples().size()) << recipe.name;
        EXPECT_TRUE(std::equal(background.begin(), background.end(), here->samples().begin())) << recipe.name;
    }
    SoundBank::release();
    SoundBank::synthesizeInBackground();
    SoundBank::release();  // clips still rendering are waited for, not left to a dead bank
    EXPECT_FALSE(SoundBank::has("coin"));
}
