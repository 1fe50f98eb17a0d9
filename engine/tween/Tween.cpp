#include "engine/tween/Tween.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Rounding.h"
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace engine {
namespace detail {
namespace {

constexpr std::uint32_t kChunkBits = 8;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::int64_t kMaxLoopsPerStep = 1000;
constexpr std::size_t kReservedSteps = 16;
constexpr std::size_t kPrefetchAhead = 8;

enum Flags : unsigned {
    OwnCallbacks = 1,    // the node's own start/update/loop/completion callbacks
    InnerCallbacks = 2,  // callbacks placed inside a sequence and its children's callbacks
    AutoKill = 4,        // release on completion when auto-kill is on
};

struct Chunk {
    std::array<TweenNode, kChunkSize> nodes;
};

using FloatSetter = SmallFunction<void(float)>;
using PlainWrite = FloatSetter::Invoker;

// One tween of the pass's list, in creation order. The node's address rides
// along (chunks never move), so the pass reaches it without looking the slot
// up. While `armed`, the entry holds the tween's clock and all a plain frame
// needs, and the pass streams through the list without touching the node:
// its first half is the step, its second the write. (Not over-aligned: the
// list then comes from plain operator new, which the allocation counters see.)
struct ActiveEntry {
    // Member by member: a value-initialised entry is zeroed with a slow block fill first.
    ActiveEntry(TweenNode* node, std::uint32_t slot, std::uint32_t generation)
        : node(node), slot(slot), generation(generation) {}

    // The step of an armed tween.
    double position = 0.0;     // the tween's clock while armed (the node's is stale)
    double limit = 0.0;        // the plain path runs only while the new position is below this
    double invDuration = 0.0;  // 1 / duration, as every update of the tween computes p
    double timeScale = 1.0;
    PlainWrite write = nullptr;  // called on `capture` with the value (lerp) or the eased progress
    TweenNode* node = nullptr;
    float from = 0.f, to = 0.f;  // a Float tween's ends; other kinds write through the node
    bool armed = false;
    std::uint8_t clock = 0;  // 0: scaled time, 1: unscaled
    Ease ease = Ease::Default;
    bool plainEase = false;   // OutQuad or Linear, computed in line
    bool lerp = false;        // write gets the value between from and to
    bool singleLoop = false;  // one loop (so forwards): no loop arithmetic
    bool viaNode = false;     // write reads the node (its memory is prefetched)
    bool mirrored = false;    // the loop is a backward yoyo leg
    // The write, the rest of a multi-loop step and what the full path needs.
    alignas(alignof(std::max_align_t)) unsigned char capture[FloatSetter::capacity];
    ObjectId target;         // slot 0: none
    double loopIndex = 0.0;  // the loop the plain path stays in
    float duration = 0.f;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool dead = false;  // its tween was killed or taken by a sequence: skipped until the list is swept
};
static_assert(sizeof(ActiveEntry) <= 128 && (sizeof(void*) < 8 || sizeof(ActiveEntry) == 128),
              "two cache lines' worth per tween in the pass");

struct EngineState {
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> pendingFree;
    std::vector<ActiveEntry> active;
    // Tweens made during the pass wait here until it ends (they start on the
    // next frame), so the list never moves under a running setter.
    std::vector<ActiveEntry> incoming;
    std::size_t dead = 0;  // entries of `active` marked dead
    bool passing = false;
    const TweenNode* writing = nullptr;  // the tween whose setter the plain path is calling
    int depth = 0;                       // > 0 while tween code (and so possibly a callback) is on the stack
    int live = 0;
    bool hooked = false;
};

// Constant-initialised, so the per-frame pass pays no guard check for it on
// every node it looks up. A library whose vectors cannot be made at compile time (the browser build's) makes it
// before main, with no guard either.
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
constinit EngineState gState;
#else
EngineState gState;
#endif

EngineState& state() { return gState; }

// Takes a tween off the plain path: its clock goes back to the node, which
// is the one truth again until the pass arms it after a full update.
void disarm(TweenNode& n) {
    if (!n.armed) return;
    ActiveEntry& e = state().active[n.activeIndex];
    n.position = e.position;
    e.armed = false;
    n.armed = false;
}

// Marks the tween's entry dead, when the tween is on the list (a tween made
// during the pass is not yet: the pass finds its entry stale later).
void markDead(const TweenNode& n) {
    EngineState& s = state();
    if (n.activeIndex >= s.active.size()) return;
    ActiveEntry& e = s.active[n.activeIndex];
    if (e.node != &n || e.generation != n.generation || e.dead) return;
    e.dead = true;
    ++s.dead;
}

// The tween's position after its delay, wherever it is kept.
double clockOf(const TweenNode& n) { return n.armed ? state().active[n.activeIndex].position : n.position; }

// Inside its own update, jump or setter: completing, restarting or replacing
// its callbacks now would pull the timeline from under the running code.
bool runningNow(const TweenNode& n) { return n.busy || &n == state().writing; }

void flushPendingFree();

// Nodes killed while tween code runs are recycled only when the outermost
// scope ends, so a callback never runs on (or returns into) a reused slot.
struct Scope {
    Scope() { ++state().depth; }
    ~Scope() {
        if (--state().depth == 0) flushPendingFree();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

struct BusyGuard {
    explicit BusyGuard(TweenNode& n) : n(n) { ++n.busy; }
    ~BusyGuard() { --n.busy; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    TweenNode& n;
};

void resetNode(TweenNode& n) {
    const std::uint32_t generation = n.generation;
    n.getter.reset();
    n.setter.reset();
    n.floatSetter.reset();
    n.onStart.reset();
    n.onUpdate.reset();
    n.onComplete.reset();
    n.onKill.reset();
    n.onStepComplete.reset();
    n.children.clear();  // capacities are kept: reuse does not allocate
    n.pathTargets.clear();
    n.pathEnds.clear();
    n.kind = NodeKind::Free;
    n.valueKind = ValueKind::None;
    n.loopType = LoopType::Restart;
    n.rotateMode = RotateMode::Shortest;
    n.ease = Ease::Default;
    n.unscaled = n.paused = n.started = n.completed = n.killed = false;
    n.armed = n.setterCopyable = false;
    n.activeIndex = 0;
    n.relative = n.snapping = n.hasTarget = n.targetLost = false;
    n.autoKill = true;
    n.freshLoop = true;
    n.busy = 0;
    n.loops = 1;
    n.delay = n.duration = 0.f;
    n.timeScale = 1.f;
    n.delayElapsed = n.position = 0.0;
    n.target = ObjectId{};
    n.parent = kNoSlot;
    n.childStart = n.lastInsert = 0.0;
    n.from = n.to = n.endValue = glm::vec4(0.f);
    n.generation = generation;
}

void flushPendingFree() {
    EngineState& s = state();
    ++s.depth;  // destructors of captured callables may call back into tweens
    while (!s.pendingFree.empty()) {
        const std::uint32_t slot = s.pendingFree.back();
        s.pendingFree.pop_back();
        resetNode(TweenEngine::node(slot));
        s.freeSlots.push_back(slot);
        --s.live;
    }
    --s.depth;
}

void killNode(std::uint32_t slot, bool fireOnKill) {
    TweenNode& n = TweenEngine::node(slot);
    if (n.kind == NodeKind::Free || n.killed) return;
    Scope scope;
    disarm(n);
    markDead(n);
    n.killed = true;
    if (++n.generation == 0) n.generation = 1;
    for (const std::uint32_t child : n.children) killNode(child, false);
    state().pendingFree.push_back(slot);
    if (fireOnKill && n.onKill) n.onKill();
}

void killAll() {
    EngineState& s = state();
    Scope scope;
    for (std::uint32_t slot = 0; slot < s.chunks.size() * kChunkSize; ++slot) {
        if (TweenEngine::node(slot).parent == kNoSlot) killNode(slot, false);
    }
    s.active.clear();
    s.incoming.clear();
    s.dead = 0;
}

bool isBusy(const TweenNode* n) {
    for (; n; n = n->parent == kNoSlot ? nullptr : &TweenEngine::node(n->parent)) {
        if (runningNow(*n)) return true;
    }
    return false;
}

std::int64_t effectiveLoops(const TweenNode& n) {
    if (n.loops >= 0) return std::max(1, n.loops);
    return n.parent != kNoSlot ? std::int64_t{INT_MAX} : -1;
}

std::int64_t completedLoopsAt(const TweenNode& n, double pos) {
    const double full = TweenEngine::fullDuration(n);
    const std::int64_t loops = effectiveLoops(n);
    if (pos >= full) return loops < 0 ? 1 : loops;
    if (n.duration <= 0.f) return 0;
    return static_cast<std::int64_t>(std::floor(pos / n.duration));
}

// Loop index at `pos` and the time inside that loop; the very end belongs to
// the last loop (local = duration), any other boundary to the loop it starts.
std::int64_t loopAt(const TweenNode& n, double pos, double& local) {
    const double d = n.duration;
    if (d <= 0.0) {
        local = 0.0;
        return 0;
    }
    const std::int64_t loops = effectiveLoops(n);
    if (loops == 1) {  // the common case: no division
        local = std::clamp(pos, 0.0, d);
        return 0;
    }
    if (loops > 0 && pos >= d * static_cast<double>(loops)) {
        local = d;
        return loops - 1;
    }
    const std::int64_t index = static_cast<std::int64_t>(std::floor(pos / d));
    local = std::clamp(pos - static_cast<double>(index) * d, 0.0, d);
    return index;
}

float normaliseAngle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0.f) a += 360.f;
    if (a >= 360.f) a = 0.f;
    return a;
}

void readStart(TweenNode& n) {
    n.from = n.getter();
    switch (n.valueKind) {
        case ValueKind::Euler: {
            const RotateMode mode = n.relative ? RotateMode::Add : n.rotateMode;
            for (int i = 0; i < 3; ++i) {
                const float start = normaliseAngle(n.from[i]);
                const float end = n.endValue[i];
                float delta = 0.f;
                switch (mode) {
                    case RotateMode::Shortest:
                        delta = std::fmod(end, 360.f) - start;
                        if (std::fabs(delta) > 180.f) delta += delta > 0.f ? -360.f : 360.f;
                        break;
                    case RotateMode::Beyond360:
                        delta = end - start;
                        break;
                    case RotateMode::Add:
                        delta = end;
                        break;
                }
                n.from[i] = start;
                n.to[i] = start + delta;
            }
            break;
        }
        case ValueKind::Quat: {
            const glm::quat from = fromVec4<glm::quat>(n.from);
            const glm::quat end = fromVec4<glm::quat>(n.endValue);
            n.to = toVec4(n.relative ? from * end : end);
            break;
        }
        case ValueKind::Punch:
        case ValueKind::Shake:
            break;
        default:
            n.to = n.relative ? n.from + n.endValue : n.endValue;
            break;
    }
}

void applyPath(TweenNode& n, float t) {
    const std::size_t count = n.pathTargets.size();
    if (count == 0) return;
    std::size_t i = 0;
    while (i + 1 < count && t > n.pathEnds[i]) ++i;
    const float segStart = i == 0 ? 0.f : n.pathEnds[i - 1];
    const float segLength = n.pathEnds[i] - segStart;
    float s = segLength > 0.f ? std::clamp((t - segStart) / segLength, 0.f, 1.f) : 1.f;
    if (n.valueKind == ValueKind::Punch) s = evaluateEase(Ease::OutQuad, s);
    const glm::vec3 a = i == 0 ? glm::vec3(0.f) : n.pathTargets[i - 1];
    const glm::vec3 b = n.pathTargets[i];
    const glm::vec3 offset = s >= 1.f ? b : a + (b - a) * s;
    glm::vec3 v = glm::vec3(n.from) + offset;
    if (n.snapping) {
        for (int k = 0; k < 3; ++k) v[k] = static_cast<float>(roundHalfToEven(v[k]));
    }
    n.setter(glm::vec4(v, 0.f));
}

// The value eased to f between the ends, the ends themselves exactly: a tween
// lands on its end value, not next to it. Both the full update and the plain
// path write through these, so they write the same bits.
inline float between(float from, float to, float f) {
    if (f == 1.f) return to;
    if (f == 0.f) return from;
    return from + (to - from) * f;
}

inline void writeVectorBetween(TweenNode& n, float f) {
    if (f == 1.f)
        n.setter(n.to);
    else if (f == 0.f)
        n.setter(n.from);
    else
        n.setter(n.from + (n.to - n.from) * f);
}

inline void writeBetween(TweenNode& n, float f) {
    if (n.valueKind == ValueKind::Float)
        n.floatSetter(between(n.from.x, n.to.x, f));
    else
        writeVectorBetween(n, f);
}

// Writes the value at progress p (0..1) of one loop.
void applyProgress(TweenNode& n, float p) {
    if (n.valueKind == ValueKind::None) return;
    if (n.valueKind == ValueKind::Punch || n.valueKind == ValueKind::Shake) {
        applyPath(n, p * n.duration);
        return;
    }
    const float f = evaluateEase(n.ease, p);
    if (n.valueKind == ValueKind::Quat) {
        const glm::quat q = f >= 1.f ? fromVec4<glm::quat>(n.to)
                                     : glm::slerp(fromVec4<glm::quat>(n.from), fromVec4<glm::quat>(n.to), f);
        n.setter(toVec4(q));
        return;
    }
    writeBetween(n, f);
}

void applyAt(TweenNode& n, double pos) {
    if (n.duration <= 0.f) {
        applyProgress(n, pos >= TweenEngine::fullDuration(n) ? 1.f : 0.f);
        return;
    }
    double local = 0.0;
    const std::int64_t index = loopAt(n, pos, local);
    if (n.loopType == LoopType::Yoyo && (index & 1)) local = n.duration - local;
    // Times the reciprocal, as the plain path does with the one it keeps: both write the same bits.
    applyProgress(n, static_cast<float>(local * (1.0 / n.duration)));
}

bool targetGone(TweenNode& n) {
    if (n.targetLost) return true;
    if (n.hasTarget && !Object::isAlive(n.target)) n.targetLost = true;
    return n.targetLost;
}

void rewindChildren(TweenNode& seq) {
    for (auto it = seq.children.rbegin(); it != seq.children.rend(); ++it) {
        TweenNode& c = TweenEngine::node(*it);
        if (c.kind == NodeKind::Callback || !c.started) continue;
        if (!targetGone(c)) {
            if (c.kind == NodeKind::Sequence)
                rewindChildren(c);
            else
                applyProgress(c, 0.f);
        }
        c.position = 0.0;
        c.completed = false;
        c.freshLoop = true;
    }
}

void gotoPosition(std::uint32_t slot, double pos, unsigned flags);

void runTimeline(std::uint32_t slot, double from, double to, bool fresh, unsigned flags) {
    TweenNode& seq = TweenEngine::node(slot);
    const bool forward = to >= from;
    const bool inner = flags & InnerCallbacks;
    const unsigned childFlags = inner ? (OwnCallbacks | InnerCallbacks) : 0u;
    const std::size_t count = seq.children.size();
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint32_t childSlot = seq.children[forward ? j : count - 1 - j];
        TweenNode& c = TweenEngine::node(childSlot);
        if (c.kind == NodeKind::Callback) {
            const double t = c.childStart;
            const bool due = forward ? ((t > from || (fresh && t == from)) && t <= to) : (t < from && t >= to);
            if (due && inner && c.onComplete) {
                c.onComplete();
                if (seq.killed) return;
            }
            continue;
        }
        if (targetGone(c)) continue;
        double local = to - c.childStart;
        if (local < 0.0) {
            if (c.started && c.position > 0.0) gotoPosition(childSlot, 0.0, childFlags);
        } else {
            local = std::min(local, TweenEngine::fullDuration(c));
            if (c.started && local == c.position) continue;
            gotoPosition(childSlot, local, childFlags);
        }
        if (seq.killed) return;
    }
}

double easeTimeline(const TweenNode& seq, double t) {
    if (seq.ease == Ease::Default || seq.ease == Ease::Linear) return t;
    const double d = seq.duration;
    return static_cast<double>(evaluateEase(seq.ease, static_cast<float>(t / d))) * d;
}

void advanceSequence(std::uint32_t slot, double prev, double pos, unsigned flags) {
    TweenNode& seq = TweenEngine::node(slot);
    const double d = seq.duration;
    if (d <= 0.0) {
        if (seq.freshLoop) {
            seq.freshLoop = false;
            runTimeline(slot, 0.0, 0.0, true, flags);
        }
        return;
    }
    double localPrev = 0.0;
    double localNew = 0.0;
    std::int64_t kPrev = loopAt(seq, prev, localPrev);
    const std::int64_t kNew = loopAt(seq, pos, localNew);
    const int step = pos >= prev ? 1 : -1;
    if (step > 0 && kNew - kPrev > kMaxLoopsPerStep) {
        // A huge step over a tiny looping sequence: play only the last loops.
        kPrev = kNew - 1;
        localPrev = 0.0;
    }
    for (std::int64_t k = kPrev;; k += step) {
        double a = 0.0;
        double b = 0.0;
        if (step > 0) {
            a = k == kPrev ? localPrev : 0.0;
            b = k == kNew ? localNew : d;
            if (k > kPrev && seq.loopType == LoopType::Restart) {
                rewindChildren(seq);
                seq.freshLoop = true;
            }
        } else {
            a = k == kPrev ? localPrev : d;
            b = k == kNew ? localNew : 0.0;
        }
        const bool mirrored = seq.loopType == LoopType::Yoyo && (k & 1);
        if (mirrored) {
            a = d - a;
            b = d - b;
        }
        runTimeline(slot, easeTimeline(seq, a), easeTimeline(seq, b), step > 0 && seq.freshLoop && !mirrored, flags);
        seq.freshLoop = false;
        if (seq.killed || k == kNew) return;
    }
}

void gotoPosition(std::uint32_t slot, double pos, unsigned flags) {
    TweenNode& n = TweenEngine::node(slot);
    BusyGuard busy(n);
    const bool own = flags & OwnCallbacks;
    if (!n.started) {
        n.started = true;
        if (n.kind == NodeKind::Tweener) readStart(n);
        if (own && n.onStart) {
            n.onStart();
            if (n.killed) return;
        }
    }
    const double full = TweenEngine::fullDuration(n);
    pos = std::clamp(pos, 0.0, full);
    const double prev = n.position;
    n.position = pos;
    if (n.kind == NodeKind::Tweener)
        applyAt(n, pos);
    else if (n.kind == NodeKind::Sequence)
        advanceSequence(slot, prev, pos, flags);
    if (n.killed) return;
    if (pos < full) n.completed = false;
    if (own && n.onUpdate) {
        n.onUpdate();
        if (n.killed) return;
    }
    if (own && n.onStepComplete) {
        for (std::int64_t i = completedLoopsAt(n, prev); i < completedLoopsAt(n, pos); ++i) {
            n.onStepComplete();
            if (n.killed) return;
        }
    }
    if (pos >= full && !n.completed) {
        n.completed = true;
        if (own && n.onComplete) {
            n.onComplete();
            if (n.killed) return;
        }
        if ((flags & AutoKill) && n.autoKill && n.parent == kNoSlot) killNode(slot, true);
    }
}

void advance(std::uint32_t slot, double dt) {
    TweenNode& n = TweenEngine::node(slot);
    if (n.delayElapsed < n.delay) {
        n.delayElapsed += dt;
        if (n.delayElapsed <= n.delay) return;
        dt = n.delayElapsed - n.delay;
        n.delayElapsed = n.delay;
    }
    gotoPosition(slot, n.position + dt, OwnCallbacks | InnerCallbacks | AutoKill);
}

// The plain path: a started value tween with no update callback, outside any
// sequence, moving inside one loop. Such a frame only writes a new value (no
// callback is due: start, loop boundaries and the end all go the full way), so
// it skips the general machinery. Arming copies what that frame needs into the
// tween's list entry and computes exactly what gotoPosition would; every
// handle call that changes a tween, and a kill, disarm it until its next full
// update.
void armPlainPath(ActiveEntry& e, TweenNode& n, std::uint32_t index) {
    e.armed = n.armed = false;
    if (n.kind != NodeKind::Tweener || n.parent != kNoSlot || !n.started || n.completed || n.killed || n.busy) return;
    switch (n.valueKind) {
        case ValueKind::Float:
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Vec4:
        case ValueKind::Euler:
            break;
        default:
            return;
    }
    if (n.onUpdate || !(n.duration > 0.f) || n.delayElapsed < n.delay) return;
    double local = 0.0;
    const std::int64_t loop = loopAt(n, n.position, local);
    const double d = n.duration;
    e.position = n.position;
    e.loopIndex = static_cast<double>(loop);
    e.limit = std::min(e.loopIndex * d + d, TweenEngine::fullDuration(n));
    if (!(e.position < e.limit)) return;
    e.invDuration = 1.0 / n.duration;
    e.duration = n.duration;
    e.timeScale = n.timeScale;
    e.clock = n.unscaled ? 1 : 0;
    e.ease = n.ease;
    e.plainEase = n.ease == Ease::Default || n.ease == Ease::OutQuad || n.ease == Ease::Linear;
    e.mirrored = n.loopType == LoopType::Yoyo && (loop & 1);
    e.singleLoop = effectiveLoops(n) == 1;
    e.target = n.hasTarget ? n.target : ObjectId{};
    if (n.valueKind == ValueKind::Float) {
        // The setter itself, on its own copy when copying cannot change what
        // it does, else through the node.
        e.lerp = true;
        e.from = n.from.x;
        e.to = n.to.x;
        e.viaNode = !n.setterCopyable;
        if (n.setterCopyable) {
            e.write = n.floatSetter.call();
            std::memcpy(e.capture, n.floatSetter.bytes(), sizeof e.capture);
        } else {
            e.write = [](void* c, float v) { (**static_cast<FloatSetter**>(c))(v); };
            FloatSetter* const setter = &n.floatSetter;
            std::memcpy(e.capture, &setter, sizeof setter);
        }
    } else {
        e.lerp = false;
        e.viaNode = true;
        e.write = [](void* c, float f) { writeVectorBetween(**static_cast<TweenNode**>(c), f); };
        TweenNode* const node = &n;
        std::memcpy(e.capture, &node, sizeof node);
    }
    n.activeIndex = index;
    e.armed = n.armed = true;
}

// Recycled slots scatter the nodes: asks for the node memory that the entry a
// few places on will read, while this one runs. Forced in line: GCC takes a
// function made only of prefetches for one without effects and drops its calls.
[[gnu::always_inline]] inline void prefetchAhead(const EngineState& s, std::size_t i, std::size_t count) {
    if (i + kPrefetchAhead >= count) return;
    const ActiveEntry& ahead = s.active[i + kPrefetchAhead];
    if (!ahead.armed) {
        __builtin_prefetch(ahead.node);
        __builtin_prefetch(&ahead.node->from);
    } else if (ahead.viaNode) {
        __builtin_prefetch(ahead.lerp ? static_cast<const void*>(&ahead.node->floatSetter) : &ahead.node->from);
    }
}

// The time inside the armed loop at `pos` for a tween of several loops (a
// backward yoyo leg counts from its end); false when `pos` has left the loop.
bool localInLoop(const ActiveEntry& e, double pos, double& local) {
    const double d = e.duration;
    if (std::floor(pos / d) != e.loopIndex) return false;
    local = std::clamp(pos - e.loopIndex * d, 0.0, d);
    if (e.mirrored) local = d - local;
    return true;
}

// One frame of an armed tween; false when the step leaves its loop (the full
// update takes over then).
inline bool stepPlain(EngineState& s, ActiveEntry& e, double dt) {
    const double pos = e.position + dt;
    if (!(pos < e.limit)) return false;
    double local = pos;  // loopAt's single-loop case: pos is inside [0, d)
    if (!e.singleLoop && !localInLoop(e, pos, local)) return false;
    e.position = pos;
    const float p = static_cast<float>(local * e.invDuration);
    float f = 0.f;
    if (!e.plainEase)
        f = evaluateEase(e.ease, p);
    else if (p >= 1.f)
        f = 1.f;
    else if (p > 0.f)
        f = e.ease == Ease::Linear ? p : p * (2.f - p);
    const float v = e.lerp ? between(e.from, e.to, f) : f;
    // The setter may kill or change this tween or others (they are disarmed
    // through their nodes) and make new ones (they wait off the list);
    // `writing` refuses what its own update would refuse.
    s.writing = e.node;
    e.write(e.capture, v);
    s.writing = nullptr;
    return true;
}

// Drops the dead entries, keeping the order. A tween just made is not armed
// yet and moves as its few identifying fields.
void sweep(EngineState& s) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.active.size(); ++i) {
        const ActiveEntry& e = s.active[i];
        if (e.dead) continue;
        if (kept != i) {
            ActiveEntry& to = s.active[kept];
            if (e.armed) {
                to = e;
            } else {
                to.node = e.node;
                to.slot = e.slot;
                to.generation = e.generation;
                to.armed = to.dead = false;
            }
            to.node->activeIndex = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    s.active.erase(s.active.begin() + static_cast<std::ptrdiff_t>(kept), s.active.end());
    s.dead = 0;
}

void updateAll() {
    EngineState& s = state();
    Scope scope;
    // Dead entries cost the pass a look each, a sweep moves the entries after
    // them: sweep once they are an eighth of the list. Here, before the
    // tweens made since the last pass are armed, they move cheaply.
    if (s.dead > 0 && s.dead * 8 >= s.active.size()) sweep(s);
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    const double clocks[2] = {scaled, unscaled};
    // Tweens created by callbacks during this pass start on the next frame.
    const std::size_t count = s.active.size();
    s.passing = true;
    for (std::size_t i = 0; i < count; ++i) {
        ActiveEntry& e = s.active[i];
        // Armed means alive, not paused, completed nor in a sequence: each of
        // those disarms it.
        if (e.armed) {
            if (e.target.slot != 0 && !Object::isAlive(e.target)) {
                killNode(e.slot, false);
                continue;
            }
            if (e.viaNode) prefetchAhead(s, i, count);
            const double dt = clocks[e.clock] * e.timeScale;
            if (!(dt > 0.0) || stepPlain(s, e, dt)) continue;
            disarm(*e.node);
        }
        if (e.dead) continue;
        prefetchAhead(s, i, count);
        const std::uint32_t slot = e.slot;
        const std::uint32_t generation = e.generation;
        TweenNode& n = *e.node;
        if (n.hasTarget && n.generation == generation && !Object::isAlive(n.target)) {
            killNode(slot, false);
            continue;
        }
        if (n.generation != generation || n.killed || n.parent != kNoSlot) {
            // Killed while it waited off the list, or taken by a sequence.
            e.dead = true;
            ++s.dead;
            continue;
        }
        if (n.paused || n.completed) continue;
        const double dt = (n.unscaled ? unscaled : scaled) * n.timeScale;
        if (dt > 0.0) {
            advance(slot, dt);
            if (n.generation == generation) armPlainPath(e, n, static_cast<std::uint32_t>(i));
        }
    }
    s.passing = false;
    for (const ActiveEntry& e : s.incoming) {
        e.node->activeIndex = static_cast<std::uint32_t>(s.active.size());
        s.active.push_back(e);
    }
    s.incoming.clear();
}

void ensureHooks() {
    EngineState& s = state();
    if (s.hooked) return;
    s.hooked = true;
    FrameLoop::addHook(FramePhase::AfterUpdate, [] { updateAll(); });
    FrameLoop::addHook(FramePhase::Shutdown, [] { killAll(); });
}

}  // namespace

std::uint32_t TweenEngine::create(NodeKind kind, Object* target) {
    EngineState& s = state();
    ensureHooks();
    if (s.freeSlots.empty()) {
        const auto base = static_cast<std::uint32_t>(s.chunks.size()) * kChunkSize;
        s.chunks.push_back(std::make_unique<Chunk>());
        // Room for a typical punch, shake or small sequence in every node, so
        // which recycled slot a new tween lands in never decides whether a
        // steady frame allocates.
        for (TweenNode& n : s.chunks.back()->nodes) {
            n.children.reserve(kReservedSteps);
            n.pathTargets.reserve(kReservedSteps);
            n.pathEnds.reserve(kReservedSteps);
        }
        s.freeSlots.reserve(s.freeSlots.size() + kChunkSize);
        s.pendingFree.reserve(s.chunks.size() * kChunkSize);
        for (std::uint32_t i = kChunkSize; i-- > 0;) s.freeSlots.push_back(base + i);
    }
    const std::uint32_t slot = s.freeSlots.back();
    s.freeSlots.pop_back();
    TweenNode& n = node(slot);
    n.kind = kind;
    if (target) {
        n.hasTarget = true;
        n.target = target->instanceId();
    }
    if (kind != NodeKind::Callback) {
        std::vector<ActiveEntry>& list = s.passing ? s.incoming : s.active;
        n.activeIndex = static_cast<std::uint32_t>(list.size());
        list.emplace_back(&n, slot, n.generation);
    }
    ++s.live;
    return slot;
}

TweenNode& TweenEngine::node(std::uint32_t slot) {
    return state().chunks[slot >> kChunkBits]->nodes[slot & (kChunkSize - 1)];
}

TweenNode* TweenEngine::find(std::uint32_t slot, std::uint32_t generation) {
    EngineState& s = state();
    if (generation == 0 || (slot >> kChunkBits) >= s.chunks.size()) return nullptr;
    TweenNode& n = node(slot);
    if (n.generation != generation || n.kind == NodeKind::Free || n.killed) return nullptr;
    // The target's memory is gone once it is destroyed: a control or query
    // between its destruction and the next tween update must not reach it.
    if (n.parent == kNoSlot && n.hasTarget && !Object::isAlive(n.target)) {
        killNode(slot, false);
        return nullptr;
    }
    return &n;
}

double TweenEngine::fullDuration(const TweenNode& n) {
    if (n.kind == NodeKind::Callback) return 0.0;
    const double d = n.duration;
    const std::int64_t loops = effectiveLoops(n);
    if (loops < 0) return d > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    return d * static_cast<double>(loops);
}

int TweenEngine::liveCount() { return state().live; }

TweenNode* callbackOwner(std::uint32_t slot, std::uint32_t generation) {
    TweenNode* n = TweenEngine::find(slot, generation);
    if (n && runningNow(*n)) {
        Log::warning("a tween's callbacks cannot be replaced while they run; ignored");
        return nullptr;
    }
    if (n) disarm(*n);
    return n;
}

}  // namespace detail

using detail::TweenEngine;
using detail::TweenNode;

namespace {

TweenNode* findNode(std::uint32_t slot, std::uint32_t generation) { return TweenEngine::find(slot, generation); }

// A handle about to change its tween: the plain path's cached loop no longer holds.
TweenNode* findToChange(std::uint32_t slot, std::uint32_t generation) {
    TweenNode* n = TweenEngine::find(slot, generation);
    if (n) detail::disarm(*n);
    return n;
}

}  // namespace

TweenNode* TweenHandle::editable(const char* what) const {
    TweenNode* n = findToChange(slot, generation);
    if (n && n->parent != detail::kNoSlot) {
        Log::warning("a tween inside a sequence cannot be {} on its own; control the sequence", what);
        return nullptr;
    }
    return n;
}

bool TweenHandle::isActive() const { return findNode(slot, generation) != nullptr; }

bool TweenHandle::isPlaying() const {
    const TweenNode* n = findNode(slot, generation);
    return n && !n->paused && !n->completed;
}

bool TweenHandle::isComplete() const {
    const TweenNode* n = findNode(slot, generation);
    return n && n->completed;
}

float TweenHandle::elapsed() const {
    const TweenNode* n = findNode(slot, generation);
    return n ? static_cast<float>(detail::clockOf(*n)) : 0.f;
}

float TweenHandle::duration(bool includeLoops) const {
    const TweenNode* n = findNode(slot, generation);
    if (!n) return 0.f;
    return includeLoops ? static_cast<float>(TweenEngine::fullDuration(*n)) : n->duration;
}

int TweenHandle::completedLoops() const {
    const TweenNode* n = findNode(slot, generation);
    if (!n) return 0;
    return static_cast<int>(std::min<std::int64_t>(detail::completedLoopsAt(*n, detail::clockOf(*n)), INT_MAX));
}

void TweenHandle::complete(bool withCallbacks) {
    TweenNode* n = editable("completed");
    if (!n || n->completed) return;
    const double full = TweenEngine::fullDuration(*n);
    if (!std::isfinite(full)) return;
    if (detail::isBusy(n)) {
        Log::warning("a tween cannot be completed from inside its own callbacks; ignored");
        return;
    }
    detail::Scope scope;
    n->delayElapsed = n->delay;
    detail::gotoPosition(slot, full,
                         detail::OwnCallbacks | detail::AutoKill | (withCallbacks ? detail::InnerCallbacks : 0u));
}

void TweenHandle::kill(bool complete) {
    TweenNode* n = editable("killed");
    if (!n) return;
    detail::Scope scope;
    if (complete && std::isfinite(TweenEngine::fullDuration(*n)) && !n->completed) {
        if (detail::isBusy(n))
            Log::warning("a tween cannot be completed from inside its own callbacks; killed only");
        else
            this->complete(false);
    }
    if (findNode(slot, generation)) detail::killNode(slot, true);
}

void TweenHandle::pause() {
    if (TweenNode* n = editable("paused")) n->paused = true;
}

void TweenHandle::play() {
    if (TweenNode* n = editable("played")) n->paused = false;
}

void TweenHandle::restart() {
    TweenNode* n = editable("restarted");
    if (!n) return;
    if (detail::isBusy(n)) {
        Log::warning("a tween cannot be restarted from inside its own callbacks; ignored");
        return;
    }
    detail::Scope scope;
    if (n->started && !detail::targetGone(*n)) {
        if (n->kind == detail::NodeKind::Sequence)
            detail::rewindChildren(*n);
        else
            detail::applyProgress(*n, 0.f);
    }
    n->position = 0.0;
    n->delayElapsed = 0.0;
    n->completed = false;
    n->paused = false;
    n->freshLoop = true;
}

void TweenHandle::gotoEnd() {
    TweenNode* n = editable("sent to its end");
    if (!n) return;
    if (detail::isBusy(n)) {
        Log::warning("a tween cannot jump to its end from inside its own callbacks; ignored");
        return;
    }
    const double full = TweenEngine::fullDuration(*n);
    detail::Scope scope;
    if (std::isfinite(full)) {
        n->delayElapsed = n->delay;
        detail::gotoPosition(slot, full, detail::OwnCallbacks);
    }
    if (TweenNode* still = findNode(slot, generation)) still->paused = true;
}

template <typename Self>
Self& BasicTween<Self>::setDelay(float seconds) {
    if (TweenNode* n = findToChange(slot, generation)) {
        if (!(seconds >= 0.f) || !std::isfinite(seconds)) {
            Log::warning("tween delay {} is not a finite non-negative number; using 0", seconds);
            seconds = 0.f;
        }
        if (n->parent != detail::kNoSlot)
            Log::warning("the delay of a tween already in a sequence is ignored");
        else
            n->delay = seconds;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& BasicTween<Self>::setEase(Ease ease) {
    if (TweenNode* n = findToChange(slot, generation)) n->ease = ease;
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& BasicTween<Self>::setLoops(int loops, LoopType type) {
    if (TweenNode* n = findToChange(slot, generation)) {
        if (n->parent != detail::kNoSlot) {
            // The sequence measured its duration with the loops it had.
            Log::warning("the loops of a tween already in a sequence cannot change; ignored");
            return static_cast<Self&>(*this);
        }
        if (loops < -1) Log::warning("tween loops {} read as -1 (for ever)", loops);
        n->loops = loops < 0 ? -1 : std::max(1, loops);
        n->loopType = type;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& BasicTween<Self>::setUnscaledTime(bool unscaled) {
    if (TweenNode* n = findToChange(slot, generation)) n->unscaled = unscaled;
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& BasicTween<Self>::setTimeScale(float scale) {
    if (TweenNode* n = findToChange(slot, generation)) {
        if (!(scale >= 0.f) || !std::isfinite(scale)) {
            Log::warning("tween time scale {} is not a finite non-negative number; using 0", scale);
            scale = 0.f;
        }
        n->timeScale = scale;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& BasicTween<Self>::setAutoKill(bool autoKill) {
    if (TweenNode* n = findToChange(slot, generation)) n->autoKill = autoKill;
    return static_cast<Self&>(*this);
}

template class BasicTween<Tween>;
template class BasicTween<Sequence>;

Tween& Tween::setRelative(bool relative) {
    if (TweenNode* n = findToChange(slot, generation)) {
        if (n->started) Log::warning("setRelative after the tween started has no effect");
        n->relative = relative;
    }
    return *this;
}

bool waitFinished(const TweenHandle& tween) { return !tween.isActive() || tween.isComplete(); }

}  // namespace engine
