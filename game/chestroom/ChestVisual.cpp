/*
 * Turns a chest's state into animator triggers. SetUp shows the chest and starts IdleLoop, which
 * wiggles it until Open or Clean clears isAlive, the flag they share.
 */
#include "game/chestroom/ChestVisual.h"

#include "engine/core/GameObject.h"

namespace Pelkin::Meta::RVModules {

int ChestVisual::reset() {
    static const int id = TweenAnimator::StringToHash("Show");
    return id;
}
int ChestVisual::open() {
    static const int id = TweenAnimator::StringToHash("Open");
    return id;
}
int ChestVisual::giggle() {
    static const int id = TweenAnimator::StringToHash("Giggle");
    return id;
}

void ChestVisual::SetUp(float delay) {
    if (TweenAnimator* a = animator.get()) {
        // Triggers still pending from earlier use are cleared first, so they can't fire on top of
        // the show pose.
        a->ResetTrigger(giggle());
        a->ResetTrigger(open());
        a->SetTrigger(reset());
    }
    isAlive = true;
    // A chest set up again while its old loop still runs keeps one loop only.
    stopRoutine(_idle);
    if (gameObject().activeInHierarchy()) _idle = startRoutine(IdleLoop(delay));
}

engine::Routine ChestVisual::IdleLoop(float delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    while (isAlive) {
        // The gap comes before the wiggle: with a delay of 0.5 and a gap of 2, the first wiggle
        // comes after 2.5 s and the next after 4.5 s.
        co_await engine::WaitForSecondsRealtime{timeBetweenLoop};
        TweenAnimator* a = animator.get();
        if (!a) co_return;
        // The chest may have been opened or cleaned during the wait.
        if (isAlive) a->SetTrigger(giggle());
    }
}

void ChestVisual::Open() {
    isAlive = false;
    if (TweenAnimator* a = animator.get()) a->SetTrigger(open());
}

void ChestVisual::Clean() { isAlive = false; }

}  // namespace Pelkin::Meta::RVModules
