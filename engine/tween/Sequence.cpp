/*
 * Builds a sequence's timeline by placing tweens, gaps and callbacks as children at fixed start
 * times. Each step first passes buildable(), which needs a live sequence that has not started;
 * refused steps leave the timeline unchanged and the call chain intact. append() and join() only
 * choose a time for insert(), which checks the tween and hands it to placeChild(). The sequence
 * node carries the shared state: its sorted children, its duration and lastInsert, the time join()
 * reuses.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::TweenEngine;
using detail::TweenNode;

namespace {

TweenNode* buildable(std::uint32_t slot, std::uint32_t generation) {
    TweenNode* n = TweenEngine::find(slot, generation);
    if (!n) return nullptr;
    if (n->started) {
        Log::error("a sequence cannot take new steps once it has started; step dropped");
        return nullptr;
    }
    return n;
}

bool validTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.f) return true;
    Log::error("sequence {} at {} s refused: times are finite and non-negative", what, seconds);
    return false;
}

void placeChild(std::uint32_t seqSlot, TweenNode& seq, std::uint32_t childSlot, double start) {
    TweenNode& child = TweenEngine::node(childSlot);
    child.parent = seqSlot;
    child.childStart = start;
    // Searching for the first later start puts children with equal starts in the order they were
    // added.
    const auto at = std::upper_bound(seq.children.begin(), seq.children.end(), start,
                                     [](double t, std::uint32_t s) { return t < TweenEngine::node(s).childStart; });
    seq.children.insert(at, childSlot);
    // Duration only grows here: a short child placed inside the timeline leaves the end where it
    // is.
    seq.duration = std::max(seq.duration, static_cast<float>(start + TweenEngine::fullDuration(child)));
}

}  // namespace

Sequence Sequence::create(Object* target) {
    const std::uint32_t slot = TweenEngine::create(detail::NodeKind::Sequence, target);
    return Sequence(slot, TweenEngine::node(slot).generation);
}

Sequence& Sequence::insert(float atSeconds, const TweenHandle& tween) {
    TweenNode* seq = buildable(slot, generation);
    if (!seq || !validTime(atSeconds, "step")) return *this;
    TweenNode* child = TweenEngine::find(tween.slot, tween.generation);
    if (!child) {
        Log::error("a killed or finished tween cannot be added to a sequence");
        return *this;
    }
    if (child == seq || child->parent != detail::kNoSlot || child->started) {
        Log::error("a tween can join one sequence only, before it has started; step dropped");
        return *this;
    }
    // The child's delay moves into its start time and is then cleared, or it would be waited out
    // twice. Inserting at 1 with a delay of 0.5 starts the child at 1.5, but lastInsert stays 1,
    // so a joined tween adds only its own delay.
    const double start = static_cast<double>(atSeconds) + child->delay;
    child->delay = 0.f;
    child->delayElapsed = 0.0;
    placeChild(slot, *seq, tween.slot, start);
    seq->lastInsert = atSeconds;
    return *this;
}

Sequence& Sequence::append(const TweenHandle& tween) {
    if (TweenNode* seq = buildable(slot, generation)) insert(seq->duration, tween);
    return *this;
}

Sequence& Sequence::join(const TweenHandle& tween) {
    if (TweenNode* seq = buildable(slot, generation)) insert(static_cast<float>(seq->lastInsert), tween);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    TweenNode* seq = buildable(slot, generation);
    // Leaves lastInsert alone, so a join() after the interval still lines up with the step before
    // it.
    if (seq && validTime(seconds, "interval")) seq->duration += seconds;
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    TweenNode* seq = buildable(slot, generation);
    if (!seq || !validTime(seconds, "interval")) return *this;
    // All starts move by the same amount, so the children stay sorted. lastInsert moves too,
    // keeping join() aligned with its step.
    for (const std::uint32_t child : seq->children) TweenEngine::node(child).childStart += seconds;
    seq->duration += seconds;
    seq->lastInsert += seconds;
    return *this;
}

std::uint32_t Sequence::callbackSlot(float atSeconds, bool atEnd) {
    TweenNode* seq = buildable(slot, generation);
    if (!seq) return detail::kNoSlot;
    if (atEnd) atSeconds = seq->duration;
    // Checked before create(), so a refused time takes no node. kNoSlot tells placeCallback() to
    // drop the callable.
    if (!validTime(atSeconds, "callback")) return detail::kNoSlot;
    const std::uint32_t cb = TweenEngine::create(detail::NodeKind::Callback, nullptr);
    // seq was fetched before create(), so this needs node addresses to stay valid while the pool
    // hands out another. lastInsert is untouched: join() ignores callbacks.
    placeChild(slot, *seq, cb, atSeconds);
    return cb;
}

}  // namespace engine
