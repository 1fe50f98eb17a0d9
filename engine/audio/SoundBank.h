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
    /// Renders every clip; later calls do nothing. Audio::startUp calls it.
    static void synthesize();
    /// Frees the clips (Audio::shutDown calls it); references taken earlier dangle.
    static void release();
    /// The clip of that name. Before synthesize() or for an unknown name: an
    /// error line and a silent clip, so callers never hold a null.
    static const AudioClip& clip(std::string_view name);
    /// Whether a clip of that name exists (after synthesize()).
    static bool has(std::string_view name);
    /// The recipes, in the order above.
    static std::span<const ClipRecipe> recipes();
};

}  // namespace engine
