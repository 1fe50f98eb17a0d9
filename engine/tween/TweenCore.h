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

// Laid out for the per-frame pass: everything a plain running tween reads and
// writes on a frame (state, clock, its two end values and its setter) sits in
// the node's first two cache lines; set-up and rare callbacks come after.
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
    bool targetLost = false;      // a child whose target died: skipped from then on
    bool freshLoop = true;        // a sequence at the start of a loop: callbacks at 0 are due
    bool fastReady = false;       // may take the plain path while it stays inside loop fastLoopIndex
    bool fastMirrored = false;    // the plain path's loop is a backward yoyo leg
    std::uint8_t busy = 0;        // inside its own update or jump
    bool fastSingleLoop = false;  // the plain path's tween has one loop
    float duration = 0.f;         // one loop
    float timeScale = 1.f;
    ObjectId target;
    double fastInvDuration = 0.0;  // 1 / duration, as every update of the tween computes p
    double position = 0.0;         // time after the delay, over all loops
    double fastLimit = 0.0;        // the plain path runs only while the new position is below this

    glm::vec4 from{0.f}, to{0.f};
    SmallFunction<void(const glm::vec4&)> setter;
    std::uint32_t parent = kNoSlot;
    int loops = 1;  // -1: for ever
    float delay = 0.f;
    double delayElapsed = 0.0;
    double fastLoopIndex = 0.0;  // the loop the plain path stays in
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
