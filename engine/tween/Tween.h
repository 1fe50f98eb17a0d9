#pragma once

#include "engine/tween/TweenCore.h"

#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

template <typename T>
glm::vec4 toVec4(const T& v) {
    if constexpr (std::is_same_v<T, float>)
        return glm::vec4(v, 0.f, 0.f, 0.f);
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec4(v, 0.f, 0.f);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec4(v, 0.f);
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else if constexpr (std::is_same_v<T, glm::quat>)
        return glm::vec4(v.x, v.y, v.z, v.w);
    else
        static_assert(!sizeof(T), "tweens run over float, glm::vec2/3/4 and glm::quat");
}

template <typename T>
T fromVec4(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec2(v);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec3(v);
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else if constexpr (std::is_same_v<T, glm::quat>)
        return glm::quat(v.w, v.x, v.y, v.z);
    else
        static_assert(!sizeof(T), "tweens run over float, glm::vec2/3/4 and glm::quat");
}

template <typename T>
constexpr ValueKind valueKindOf() {
    if constexpr (std::is_same_v<T, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return ValueKind::Vec2;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return ValueKind::Vec3;
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return ValueKind::Vec4;
    else if constexpr (std::is_same_v<T, glm::quat>)
        return ValueKind::Quat;
    else
        static_assert(!sizeof(T), "tweens run over float, glm::vec2/3/4 and glm::quat");
}

/// Makes a node driven through `getter`/`setter` over values of type T.
template <typename T, typename Getter, typename Setter>
std::uint32_t makeValueNode(ValueKind kind, Object* target, Getter&& getter, Setter&& setter, float duration) {
    const std::uint32_t slot = TweenEngine::create(NodeKind::Tweener, target);
    TweenNode& n = TweenEngine::node(slot);
    n.valueKind = kind;
    n.duration = duration;
    n.getter.emplace([g = std::forward<Getter>(getter)]() mutable { return toVec4<T>(static_cast<T>(g())); });
    if constexpr (std::is_same_v<T, float>) {
        // Called with the float itself; a setter callable as const stays so
        // once wrapped, so the pass may run a copy kept next to the clock.
        using S = std::decay_t<Setter>;
        if constexpr (std::is_invocable_v<const S&, float>) {
            auto write = [s = std::forward<Setter>(setter)](float v) { s(v); };
            n.setterCopyable = SmallFunction<void(float)>::runsFromCopy<decltype(write)>();
            n.floatSetter.emplace(std::move(write));
        } else {
            n.floatSetter.emplace([s = std::forward<Setter>(setter)](float v) mutable { s(v); });
        }
    } else {
        n.setter.emplace([s = std::forward<Setter>(setter)](const glm::vec4& v) mutable { s(fromVec4<T>(v)); });
    }
    return slot;
}

void checkDuration(float& duration);
/// The node whose callbacks may be replaced now: null when the handle is dead
/// or while the node's own callbacks run (replacing a running callable would
/// destroy it under its own feet).
TweenNode* callbackOwner(std::uint32_t slot, std::uint32_t generation);

template <typename T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
    std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;
void buildPunch(std::uint32_t slot, glm::vec3 direction, float duration, int vibrato, float elasticity);
void buildShake(std::uint32_t slot, float duration, glm::vec3 strength, bool vectorStrength, int vibrato,
                float randomness, bool fadeOut);

}  // namespace detail

/// What Tween and Sequence handles share: queries and controls. A handle is a
/// slot and a generation; once its tween is killed or recycled every query
/// reads as inactive and every control does nothing, so keeping a handle
/// across frames is always safe.
class TweenHandle {
public:
    /// Whether the tween still exists (not killed, not released after completing).
    bool isActive() const;
    explicit operator bool() const { return isActive(); }
    /// Active, not paused and not at its end.
    bool isPlaying() const;
    /// Whether it has reached its end (only seen while auto-kill is off or
    /// inside its completion callback).
    bool isComplete() const;
    /// Seconds played after the delay, over all loops.
    float elapsed() const;
    /// Seconds of one loop, or of all loops (infinite loops: +infinity).
    float duration(bool includeLoops = false) const;
    /// Loops finished so far.
    int completedLoops() const;

    /// Stops the tween where it is; only its kill callback runs. With
    /// `complete` it first jumps to the end as complete() does (an endless
    /// loop, having no end, is only stopped).
    void kill(bool complete = false);
    /// Jumps to the end: unstarted parts start in order, the update and
    /// completion callbacks run; callbacks inside a sequence run only with
    /// `withCallbacks`. Released afterwards when auto-kill is on. An endless
    /// loop is left alone.
    void complete(bool withCallbacks = false);
    /// Stops the clock; play() resumes it.
    void pause();
    /// Resumes a paused tween.
    void play();
    /// Back to the beginning (started parts restored to their start values
    /// without callbacks), the delay again, then playing. Start values are not
    /// read again.
    void restart();
    /// Jumps to the end without the callbacks inside a sequence (the tween's
    /// own update and completion callbacks run) and pauses there, kept alive.
    void gotoEnd();

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    friend class Sequence;
    TweenHandle() = default;
    TweenHandle(std::uint32_t slot, std::uint32_t generation) : slot(slot), generation(generation) {}
    /// The node when this handle can still change it (active, not inside a sequence).
    detail::TweenNode* editable(const char* what) const;

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

/// Settings shared by Tween and Sequence, chainable. Settings made after the
/// tween started apply from then on.
template <typename Self>
class BasicTween : public TweenHandle {
public:
    /// Seconds to wait before starting (negative: 0, with a warning).
    Self& setDelay(float seconds);
    /// The ease of the progress; Default is OutQuad for a tween, Linear for a sequence.
    Self& setEase(Ease ease);
    /// Number of loops (−1: for ever; 0 counts as 1); in yoyo mode each leg is a loop.
    Self& setLoops(int loops, LoopType type = LoopType::Restart);
    /// Run on unscaled (real) frame time instead of scaled game time.
    Self& setUnscaledTime(bool unscaled = true);
    /// Multiplier of the tween's own clock (negative: 0, with a warning).
    Self& setTimeScale(float scale);
    /// Whether the tween is released when it completes (on by default); turn it
    /// off to restart or query it later.
    Self& setAutoKill(bool autoKill);

    /// Called once, when the tween starts after its delay.
    template <typename F>
    Self& OnStart(F&& f) {
        return setCallback(&detail::TweenNode::onStart, std::forward<F>(f));
    }
    /// Called on every update after the value was applied.
    template <typename F>
    Self& OnUpdate(F&& f) {
        return setCallback(&detail::TweenNode::onUpdate, std::forward<F>(f));
    }
    /// Called when the tween reaches its end.
    template <typename F>
    Self& OnComplete(F&& f) {
        return setCallback(&detail::TweenNode::onComplete, std::forward<F>(f));
    }
    /// Called when the tween is killed, by kill() or when released after
    /// completing; never when its target is destroyed.
    template <typename F>
    Self& OnKill(F&& f) {
        return setCallback(&detail::TweenNode::onKill, std::forward<F>(f));
    }
    /// Called once per loop boundary crossed (a yoyo leg counts as a loop).
    template <typename F>
    Self& OnStepComplete(F&& f) {
        return setCallback(&detail::TweenNode::onStepComplete, std::forward<F>(f));
    }

protected:
    using TweenHandle::TweenHandle;
    template <typename F>
    Self& setCallback(SmallFunction<void()> detail::TweenNode::*member, F&& f) {
        if (detail::TweenNode* n = detail::callbackOwner(slot, generation)) (n->*member).emplace(std::forward<F>(f));
        return static_cast<Self&>(*this);
    }
};

/// A pooled tween of one value. Create one with the factories below (or the
/// transform shortcuts of TransformTweens.h); it starts playing on the next
/// frame, after its delay, and reads its start value from the getter then.
/// Default ease OutQuad; bound to `target` when one is given: once that
/// object is destroyed the tween is killed without any callback.
class Tween : public BasicTween<Tween> {
public:
    /// An empty handle: inactive.
    Tween() = default;

    /// The end value is an offset from the start value (read when the tween starts).
    Tween& setRelative(bool relative = true);

    /// Tweens the value read by `getter` and written by `setter` to `end` over
    /// `duration` seconds. T is float, glm::vec2, vec3, vec4 (colours are RGBA
    /// vec4) or glm::quat (spherical, shortest way).
    template <typename Getter, typename Setter, detail::TweenValue T>
    requires std::invocable<Getter&> && std::invocable<Setter&, T>
    static Tween to(Object* target, Getter&& getter, Setter&& setter, T end, float duration) {
        detail::checkDuration(duration);
        const std::uint32_t slot = detail::makeValueNode<T>(
            detail::valueKindOf<T>(), target, std::forward<Getter>(getter), std::forward<Setter>(setter), duration);
        detail::TweenEngine::node(slot).endValue = detail::toVec4<T>(end);
        return fromSlot(slot);
    }

    /// Tweens a property of `target` read by the member `getter` and written by
    /// the member `setter`, bound to `target`:
    /// `Tween::to(&image, &Image::fillAmount, &Image::setFillAmount, 1.f, 0.75f)`.
    template <typename Owner, typename Get, typename Set, detail::TweenValue T>
    requires std::derived_from<Owner, Object> && std::is_member_function_pointer_v<Get> &&
        std::is_member_function_pointer_v<Set> && std::invocable<Get, Owner*> && std::invocable<Set, Owner*, T>
    static Tween to(Owner* target, Get getter, Set setter, T end, float duration) {
        return to(
            target, [target, getter] { return static_cast<T>(std::invoke(getter, target)); },
            [target, setter](T v) { std::invoke(setter, target, v); }, end, duration);
    }

    /// Turns Euler angles (degrees, read by `getter`, written by `setter`) to
    /// `end`, each axis by `mode`; the start is read normalised to [0, 360).
    template <typename Getter, typename Setter>
    static Tween rotate(Object* target, Getter&& getter, Setter&& setter, glm::vec3 end, float duration,
                        RotateMode mode = RotateMode::Shortest) {
        detail::checkDuration(duration);
        const std::uint32_t slot = detail::makeValueNode<glm::vec3>(
            detail::ValueKind::Euler, target, std::forward<Getter>(getter), std::forward<Setter>(setter), duration);
        detail::TweenNode& n = detail::TweenEngine::node(slot);
        n.endValue = glm::vec4(end, 0.f);
        n.rotateMode = mode;
        return fromSlot(slot);
    }

    /// Swings the value from its start towards `direction` and back, shrinking
    /// (vibrato swings per second, elasticity 0..1 for the backward swings);
    /// ends exactly at the start value. Each swing is OutQuad, whatever ease is set.
    template <typename Getter, typename Setter>
    static Tween punch(Object* target, Getter&& getter, Setter&& setter, glm::vec3 direction, float duration,
                       int vibrato = 10, float elasticity = 1.f, bool snapping = false) {
        detail::checkDuration(duration);
        const std::uint32_t slot = detail::makeValueNode<glm::vec3>(
            detail::ValueKind::Punch, target, std::forward<Getter>(getter), std::forward<Setter>(setter), duration);
        detail::TweenEngine::node(slot).snapping = snapping;
        detail::buildPunch(slot, direction, duration, vibrato, elasticity);
        return fromSlot(slot);
    }

    /// Shakes the value around its start with random offsets of length
    /// |strength| (each axis limited to its component), each turned about
    /// 180° ± randomness from the previous; ends exactly at the start value.
    /// Segments are linear, whatever ease is set.
    template <typename Getter, typename Setter>
    static Tween shake(Object* target, Getter&& getter, Setter&& setter, float duration, glm::vec3 strength,
                       int vibrato = 10, float randomness = 90.f, bool snapping = false, bool fadeOut = true) {
        return makeShake(target, std::forward<Getter>(getter), std::forward<Setter>(setter), duration, strength, true,
                         vibrato, randomness, snapping, fadeOut);
    }
    /// Shake with one strength for every direction.
    template <typename Getter, typename Setter>
    static Tween shake(Object* target, Getter&& getter, Setter&& setter, float duration, float strength = 1.f,
                       int vibrato = 10, float randomness = 90.f, bool snapping = false, bool fadeOut = true) {
        return makeShake(target, std::forward<Getter>(getter), std::forward<Setter>(setter), duration,
                         glm::vec3(strength), false, vibrato, randomness, snapping, fadeOut);
    }

private:
    friend class Sequence;
    using BasicTween<Tween>::BasicTween;
    static Tween fromSlot(std::uint32_t slot) { return Tween(slot, detail::TweenEngine::node(slot).generation); }

    template <typename Getter, typename Setter>
    static Tween makeShake(Object* target, Getter&& getter, Setter&& setter, float duration, glm::vec3 strength,
                           bool vectorStrength, int vibrato, float randomness, bool snapping, bool fadeOut) {
        detail::checkDuration(duration);
        const std::uint32_t slot = detail::makeValueNode<glm::vec3>(
            detail::ValueKind::Shake, target, std::forward<Getter>(getter), std::forward<Setter>(setter), duration);
        detail::TweenEngine::node(slot).snapping = snapping;
        detail::buildShake(slot, duration, strength, vectorStrength, vibrato, randomness, fadeOut);
        return fromSlot(slot);
    }
};

/// Finished for WaitFor: completed, killed or released.
bool waitFinished(const TweenHandle& tween);

extern template class BasicTween<Tween>;

}  // namespace engine
