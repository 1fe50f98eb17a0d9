#pragma once

#include "engine/core/Template.h"
#include "game/world/DeathFXPoolable.h"
#include "game/world/FXPoolable.h"

class FXPoolManager;
class SoundManager;

/// Default look and sound of the feedback services, for scene builders: the
/// three effect templates and the sound records on the synthesised clips.
class FeedbackTemplates {
public:
    /// A small gold sparkle burst, for a coin taken.
    static engine::Template<FXPoolable> CoinCollectedFX();
    /// A confetti burst of hard-edged flakes, for a finish gate reached.
    static engine::Template<FXPoolable> MultiplierFX();
    /// The ball breaking apart: a heap of shards and flying debris, both
    /// taking the ball's material (the debris its colour) when played.
    static engine::Template<DeathFXPoolable> DeathFX();

    /// Gives `manager` the three default templates.
    static void AssignEffects(FXPoolManager& manager);
    /// Gives `manager` the default clips from the sound bank: "click" button,
    /// "coin" currency, "fanfare" rewarded, "thud" death, "chime_up" gate
    /// passed, "whoosh" obstacle passed. The bank must be synthesised first.
    static void AssignSounds(SoundManager& manager);
};
