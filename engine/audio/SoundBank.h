#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

#include <span>
#include <string_view>

namespace engine {

/// The clips synthesised at start-up, by name. Short and soft-edged:
/// "click" (a button), "blip" (a light tick upward), "coin" (two bright notes),
/// "chime" (a bell), "chime_up" (three rising bell notes), "fanfare" (a rising
/// major arpeggio that rings out), "thud" (a low knock with a dull crunch),
/// "whoosh" (air rushing past), "sparkle" (a quick high glitter), "pop" (a
/// rising bubble), "gem" (a high bell with a shimmer), "tick" (a tiny
/// wooden tick) and "music_loop" (four gentle bars that loop seamlessly).
class SoundBank {
public:
    /// Starts rendering every clip on worker threads and returns at once; later calls do nothing. Audio::startUp
    /// calls it (and the app may, earlier), so the clips are ready by the time a scene asks for them.
    static void synthesizeInBackground();
    /// Renders every clip, or waits for those rendering in the background, and hands them to the audio device;
    /// later calls do nothing. clip() and has() do this first.
    static void synthesize();
    /// Frees the clips (Audio::shutDown calls it); references taken earlier dangle.
    static void release();
    /// The clip of that name. Before either synthesize call or for an unknown name: an
    /// error line and a silent clip, so callers never hold a null.
    static const AudioClip& clip(std::string_view name);
    /// Whether a clip of that name exists (after synthesize() or synthesizeInBackground()).
    static bool has(std::string_view name);
    /// The recipes, in the order above.
    static std::span<const ClipRecipe> recipes();
};

}  // namespace engine
