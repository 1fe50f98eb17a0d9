#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/chestroom/TweenAnimator.h"

namespace Pelkin::Meta::RVModules {

/// Drives a chest's animations: the show pose, the idle wiggle every few seconds and the opening.
class ChestVisual : public engine::Component {
public:
    /// Plays "Show", "Open" and "Giggle".
    engine::ObjectRef<TweenAnimator> animator;
    /// Seconds between two wiggles.
    float timeBetweenLoop = 2.f;
    /// The idle loop runs while true.
    bool isAlive = false;

    /// Closed pose, then a wiggle every timeBetweenLoop seconds starting after `delay`.
    void SetUp(float delay);
    /// Ends the wiggle and opens the lid.
    void Open();
    /// Ends the wiggle.
    void Clean();

private:
    engine::Routine IdleLoop(float delay);

    static int reset();
    static int open();
    static int giggle();

    engine::RoutineHandle _idle;
};

}  // namespace Pelkin::Meta::RVModules
