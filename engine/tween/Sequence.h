#pragma once

#include "engine/tween/Tween.h"

namespace engine {

/// A pooled timeline of tweens, nested sequences and callbacks. Build it in
/// the frame it is created (it starts on the next update and refuses new
/// steps once started). Its duration is the latest end of its steps
/// (tweens with all their loops, callbacks, intervals); it plays them on its
/// own clock, a child starting (and reading its start value) when the play
/// head reaches it. Positions come from the sequence's elapsed time, so loops
/// and long runs never drift. Default ease Linear; a sequence's ease re-maps
/// its whole timeline. Children cannot be controlled on their own.
class Sequence : public BasicTween<Sequence> {
public:
    /// An empty handle: inactive.
    Sequence() = default;
    /// A new empty sequence, bound to `target` when one is given.
    static Sequence create(Object* target = nullptr);

    /// Places `tween` at the current end (plus the tween's own delay).
    Sequence& append(const TweenHandle& tween);
    /// Places `tween` where the previous appended or inserted step was placed
    /// (plus its own delay), so both run together.
    Sequence& join(const TweenHandle& tween);
    /// Places `tween` at `atSeconds` (plus its own delay).
    Sequence& insert(float atSeconds, const TweenHandle& tween);
    /// Adds `seconds` of nothing at the end.
    Sequence& appendInterval(float seconds);
    /// Shifts everything already placed `seconds` later.
    Sequence& prependInterval(float seconds);
    /// Calls `f` when the play head reaches the current end.
    template <typename F>
    Sequence& appendCallback(F&& f) {
        return placeCallback(callbackSlot(0.f, true), std::forward<F>(f));
    }
    /// Calls `f` when the play head reaches `atSeconds` (extends the duration when later).
    template <typename F>
    Sequence& insertCallback(float atSeconds, F&& f) {
        return placeCallback(callbackSlot(atSeconds, false), std::forward<F>(f));
    }

private:
    using BasicTween<Sequence>::BasicTween;
    std::uint32_t callbackSlot(float atSeconds, bool atEnd);
    template <typename F>
    Sequence& placeCallback(std::uint32_t cb, F&& f) {
        if (cb != detail::kNoSlot) detail::TweenEngine::node(cb).onComplete.emplace(std::forward<F>(f));
        return *this;
    }
};

extern template class BasicTween<Sequence>;

}  // namespace engine
