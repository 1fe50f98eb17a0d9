/*
 * Turns raw finger and back calls into pointer events, a steering delta summed per frame, and back
 * notifications. Each public feed call reports itself to the feed listeners, then updates the
 * shared state and notifies listeners at once, so a listener can re-enter this code before the
 * call returns. Frame loop hooks hand the summed delta to swipe listeners after Update and clear
 * the frame values at the end of the frame. The internal helpers call each other and not the
 * public functions, which keeps the feed to outside calls.
 */
#include "engine/input/Input.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kMaxFingers = 10;

// A reusable slot. Release clears only held, so the other fields are stale unless held is true.
struct Finger {
    std::int64_t id = 0;
    bool held = false;
    bool dragging = false;
    std::uint64_t order = 0;  // press order; the smallest held one steers
    // Stays fixed for the whole press and is what the drag threshold is measured from; last
    // follows each move and gives the deltas.
    glm::vec2 press{0.f};
    glm::vec2 last{0.f};
};

// A listener list that can be changed while it is being called. Removal marks the entry first and
// erases it later, so a function that removes itself is not destroyed while it runs.
template <typename F>
struct Listeners {
    struct Entry {
        int id;
        F fn;
        bool removed;
    };
    // Boxed so that a listener added during a call never moves the one running.
    std::vector<std::unique_ptr<Entry>> entries;
    // Ids start at 1 and keep counting through Input::reset, so an id from before a reset does not
    // match a later listener.
    int nextId = 0;
    int depth = 0;  // calls in progress; entries are compacted only outside them

    int add(F fn) {
        entries.push_back(std::make_unique<Entry>(Entry{++nextId, std::move(fn), false}));
        return nextId;
    }
    // An unknown id changes nothing. During a call the mark alone takes effect at once: an entry
    // not yet reached in that pass is skipped.
    void remove(int id) {
        for (auto& e : entries)
            if (e->id == id) e->removed = true;
        if (depth == 0) compact();
    }
    template <typename... A>
    void call(const A&... args) {
        // A counter and not a flag, because a listener may cause another call on the same list;
        // only the outermost one may compact.
        ++depth;
        // Index loop, count fixed: listeners added during the call wait for the next one.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count && i < entries.size(); ++i)
            if (Entry* e = entries[i].get(); !e->removed && e->fn) e->fn(args...);
        if (--depth == 0) compact();
    }
    void compactIfIdle() {
        if (depth == 0) compact();
    }
    void compact() {
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }
};

struct InputState {
    std::array<Finger, kMaxFingers> fingers{};
    // Only compared, never used as an index. It survives reset, and a slot's position says nothing
    // about age because slots are reused.
    std::uint64_t pressCounter = 0;
    float frameDeltaX = 0.f;
    // Kept apart from the sum: moves of +5 and -5 add up to 0, yet the swipe listeners are still
    // called, with 0.
    bool steeringMoved = false;
    bool backThisFrame = false;
    float threshold = 12.f;
    Listeners<Input::PointerListener> pointer;
    Listeners<Input::SwipeListener> swipe;
    Listeners<Input::BackListener> backListeners;
    Listeners<Input::FeedListener> feed;
};

InputState& state();

// The lambdas fetch the state when they run, since this function is itself called from within the
// first call of state().
void registerHooks() {
    FrameLoop::addHook(FramePhase::AfterUpdate, [] {
        InputState& s = state();
        if (s.steeringMoved) s.swipe.call(s.frameDeltaX);
    });
    FrameLoop::addHook(FramePhase::EndOfFrame, [] {
        InputState& s = state();
        s.frameDeltaX = 0.f;
        s.steeringMoved = false;
        s.backThisFrame = false;
    });
    FrameLoop::addHook(FramePhase::Shutdown, [] { Input::reset(); });
}

InputState& state() {
    static InputState s;
    // A static initialiser runs once, so the hooks are added on the first call only.
    static const bool hooked = (registerHooks(), true);
    (void)hooked;
    return s;
}

// Hooks are registered before main: adding one while the frame loop walks its
// hooks (a first use of Input from inside a hook) would not be safe.
const bool hooksRegistered = (state(), true);

// Tests held as well as the id because released slots keep their old id. The result points into
// the fixed array, but listeners may release or refill that slot, so callers look it up again
// after sending.
Finger* find(std::int64_t id) {
    for (Finger& f : state().fingers)
        if (f.held && f.id == id) return &f;
    return nullptr;
}

// With press orders 4 and 7 held, 4 steers; once it lifts, 7 takes over. Null when nothing is
// held.
const Finger* steering() {
    const Finger* best = nullptr;
    for (const Finger& f : state().fingers)
        if (f.held && (best == nullptr || f.order < best->order)) best = &f;
    return best;
}

void send(PointerEventType type, const Finger& f, glm::vec2 position, glm::vec2 delta) {
    state().pointer.call(PointerEvent{type, f.id, position, delta, f.press});
}

void fed(InputFeed::Kind kind, std::int64_t fingerId = 0, glm::vec2 position = {0.f, 0.f}) {
    InputState& s = state();
    if (!s.feed.entries.empty()) s.feed.call(InputFeed{kind, fingerId, position});
}

void moveFinger(std::int64_t fingerId, glm::vec2 position);
void releaseFinger(std::int64_t fingerId, glm::vec2 position);

// Takes the first free slot and a new order number, so a finger pressed again ranks behind those
// already down for steering.
void pressFinger(std::int64_t fingerId, glm::vec2 position) {
    InputState& s = state();
    if (Finger* existing = find(fingerId)) {
        // A down without its up (events lost across a pause): finish the old press first.
        releaseFinger(fingerId, existing->last);
    }
    // Searched after the release above, so the slot it freed can be taken.
    auto slot = std::find_if(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return !f.held; });
    if (slot == s.fingers.end()) {
        Log::warning("Input: more than {} fingers at once; finger {} ignored", kMaxFingers, fingerId);
        return;
    }
    *slot = Finger{fingerId, true, false, ++s.pressCounter, position, position};
    send(PointerEventType::Down, *slot, position, {0.f, 0.f});
}

void moveFinger(std::int64_t fingerId, glm::vec2 position) {
    InputState& s = state();
    Finger* f = find(fingerId);
    if (!f) return;
    // Must be taken before last is overwritten below.
    const glm::vec2 delta = position - f->last;
    // Added before any event goes out, so a pointer listener that reads swipeDeltaX already sees
    // this move.
    if (f == steering()) {
        s.frameDeltaX += delta.x;
        s.steeringMoved = s.steeringMoved || delta.x != 0.f;
    }
    f->last = position;
    // Straight distance from the press, not path length. With threshold 12, a press at (0,0) moved
    // to (8,8) is 11.3 away and stays a press; (9,8) is 12.04 away and starts a drag. The flag
    // then stays set even if the finger returns.
    if (!f->dragging && glm::distance(position, f->press) >= s.threshold) {
        f->dragging = true;
        send(PointerEventType::DragBegin, *f, position, {0.f, 0.f});
    }
    // Re-find: a listener may have injected input and moved fingers around.
    f = find(fingerId);
    // Carries only the latest step: going from (8,8) to (9,8) sends DragBegin with zero delta,
    // then Drag with (1,0).
    if (f && f->dragging && delta != glm::vec2(0.f)) send(PointerEventType::Drag, *f, position, delta);
}

void releaseFinger(std::int64_t fingerId, glm::vec2 position) {
    Finger* f = find(fingerId);
    if (!f) return;
    // A new position in the up counts as a last move: it can steer, and it can turn the press into
    // a drag that ends without a click.
    if (position != f->last) moveFinger(fingerId, position);
    f = find(fingerId);
    if (!f) return;
    // Copied and released before sending, so listeners no longer count this finger and may press
    // the same id again without altering the second event.
    const Finger copy = *f;
    f->held = false;
    send(PointerEventType::Up, copy, position, {0.f, 0.f});
    send(copy.dragging ? PointerEventType::DragEnd : PointerEventType::Click, copy, position, {0.f, 0.f});
}

}  // namespace

void Input::fingerDown(std::int64_t fingerId, glm::vec2 position) {
    fed(InputFeed::Kind::FingerDown, fingerId, position);
    pressFinger(fingerId, position);
}

void Input::fingerMove(std::int64_t fingerId, glm::vec2 position) {
    fed(InputFeed::Kind::FingerMove, fingerId, position);
    moveFinger(fingerId, position);
}

void Input::fingerUp(std::int64_t fingerId, glm::vec2 position) {
    fed(InputFeed::Kind::FingerUp, fingerId, position);
    releaseFinger(fingerId, position);
}

void Input::cancelAll() {
    fed(InputFeed::Kind::CancelAll);
    for (Finger& f : state().fingers) {
        if (!f.held) continue;
        const Finger copy = f;
        // Cleared before sending, so a listener that asks for touchCount no longer counts this
        // finger.
        f.held = false;
        send(PointerEventType::Up, copy, copy.last, {0.f, 0.f});
        if (copy.dragging) send(PointerEventType::DragEnd, copy, copy.last, {0.f, 0.f});
    }
}

void Input::back() {
    fed(InputFeed::Kind::Back);
    InputState& s = state();
    // Set before the listeners run so they see backPressed() as true. Several presses in one frame
    // call them each time but leave one flag.
    s.backThisFrame = true;
    s.backListeners.call();
}

float Input::swipeDeltaX() { return state().frameDeltaX; }
bool Input::backPressed() { return state().backThisFrame; }

int Input::touchCount() {
    const auto& fingers = state().fingers;
    return static_cast<int>(std::count_if(fingers.begin(), fingers.end(), [](const Finger& f) { return f.held; }));
}

float Input::dragThreshold() { return state().threshold; }
void Input::setDragThreshold(float pixels) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too. Zero is
    // accepted and makes the first move start a drag.
    if (!(pixels >= 0.f)) {
        Log::error("Input::setDragThreshold: {} is not a distance; keeping {}", pixels, state().threshold);
        return;
    }
    state().threshold = pixels;
}

// Each list numbers its own entries, so an id must go back to the matching remove function. An
// empty function is stored but skipped when called.
int Input::addPointerListener(PointerListener listener) { return state().pointer.add(std::move(listener)); }
void Input::removePointerListener(int id) { state().pointer.remove(id); }
int Input::addSwipeListener(SwipeListener listener) { return state().swipe.add(std::move(listener)); }
void Input::removeSwipeListener(int id) { state().swipe.remove(id); }
int Input::addBackListener(BackListener listener) { return state().backListeners.add(std::move(listener)); }
void Input::removeBackListener(int id) { state().backListeners.remove(id); }
int Input::addFeedListener(FeedListener listener) { return state().feed.add(std::move(listener)); }
void Input::removeFeedListener(int id) { state().feed.remove(id); }

// Unlike cancelAll this sends no events: held fingers vanish without an Up. The frame loop hooks
// stay registered.
void Input::reset() {
    InputState& s = state();
    s.fingers = {};
    s.frameDeltaX = 0.f;
    s.steeringMoved = false;
    s.backThisFrame = false;
    s.threshold = 12.f;
    // Mark rather than erase: reset may run from inside a listener.
    for (auto& e : s.pointer.entries) e->removed = true;
    for (auto& e : s.swipe.entries) e->removed = true;
    for (auto& e : s.backListeners.entries) e->removed = true;
    for (auto& e : s.feed.entries) e->removed = true;
    s.pointer.compactIfIdle();
    s.swipe.compactIfIdle();
    s.backListeners.compactIfIdle();
    s.feed.compactIfIdle();
}

}  // namespace engine
