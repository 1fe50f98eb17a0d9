#pragma once

// Internal to engine/tween: the pooled node behind every Tween and Sequence
// handle. Included by Tween.h for its templates; nothing else uses it.

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// How a looping tween starts each new loop.
enum class LoopType : std::uint8_t {
    Restart,  ///< the value snaps back to the start
    Yoyo,     ///< every other loop runs backwards (each leg counts as a loop)
};

/// How a rotation tween reads its end angles (per axis, degrees).
enum class RotateMode : std::uint8_t {
    Shortest,   ///< the shorter way round (an exact half turn keeps its sign)
    Beyond360,  ///< the raw end value: several turns possible
    Add,        ///< the end value is a delta added to the start
};

namespace detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

enum class NodeKind : std::uint8_t { Free, Tweener, Sequence, Callback };
enum class ValueKind : std::uint8_t { None, Float, Vec2, Vec3, Vec4, Euler, Quat, Punch, Shake };

// An armed tween (see the plain path in the README) keeps its clock and its
// write in the pass's own list and is not read here on a frame; for every
// other tween the state, clock, end values and setter lead, set-up and rare
// callbacks come after.
struct alignas(64) TweenNode {
    std::uint32_t generation = 1;
    NodeKind kind = NodeKind::Free;
    ValueKind valueKind = ValueKind::None;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    Ease ease = Ease::Default;
    bool unscaled = false;
    bool autoKill = true;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool relative = false;
    bool snapping = false;
    bool hasTarget = false;
    bool targetLost = false;        // a child whose target died: skipped from then on
    bool freshLoop = true;          // a sequence at the start of a loop: callbacks at 0 are due
    bool armed = false;             // on the plain path: `position` is stale, the list entry holds the clock
    bool setterCopyable = false;    // floatSetter runs from a copy of its bytes (runsFromCopy)
    std::uint8_t busy = 0;          // inside its own update or jump
    std::uint32_t activeIndex = 0;  // its entry in the pass's list, kept when the list is swept
    float duration = 0.f;           // one loop
    float timeScale = 1.f;
    ObjectId target;
    double position = 0.0;  // time after the delay, over all loops

    glm::vec4 from{0.f}, to{0.f};
    SmallFunction<void(const glm::vec4&)> setter;  // every kind but Float
    SmallFunction<void(float)> floatSetter;        // Float: the value itself, no vec4 round trip
    std::uint32_t parent = kNoSlot;
    int loops = 1;  // -1: for ever
    float delay = 0.f;
    double delayElapsed = 0.0;
    SmallFunction<void()> onUpdate, onStepComplete, onComplete;
    glm::vec4 endValue{0.f};
    SmallFunction<glm::vec4()> getter;
    SmallFunction<void()> onStart, onKill;

    double childStart = 0.0;              // place in the parent's timeline
    std::vector<std::uint32_t> children;  // sorted by childStart, stable
    double lastInsert = 0.0;

    std::vector<glm::vec3> pathTargets;  // punch and shake offsets
    std::vector<float> pathEnds;         // end time of each segment
};

/// The pool and the per-frame driver. Main thread only.
struct TweenEngine {
    /// A fresh node of `kind`, registered to update by itself.
    static std::uint32_t create(NodeKind kind, Object* target);
    static TweenNode& node(std::uint32_t slot);
    /// The node behind a handle, or null when it has been killed or recycled.
    static TweenNode* find(std::uint32_t slot, std::uint32_t generation);
    /// Seconds of all loops; an endless child of a sequence counts as the
    /// largest int of loops, an endless tween by itself as +infinity.
    static double fullDuration(const TweenNode& n);
    /// Number of nodes in use (tests and benchmarks).
    static int liveCount();
};

}  // namespace detail
}  // namespace engine
