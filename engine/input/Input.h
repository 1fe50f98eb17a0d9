#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

namespace engine {

/// What happened to a pointer, in the order a UI hears it.
enum class PointerEventType { Down, DragBegin, Drag, Up, Click, DragEnd };

/// One pointer event. Positions are pixels of the drawable, origin top left, y down.
struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    std::int64_t pointerId = 0;
    glm::vec2 position{0.f};
    /// Movement since the previous event of this pointer (Drag), else zero.
    glm::vec2 delta{0.f};
    /// Where the pointer went down.
    glm::vec2 pressPosition{0.f};
};

/// One call that fed Input, as the platform shell (or a test, or a replay) made it.
struct InputFeed {
    enum class Kind { FingerDown, FingerMove, FingerUp, CancelAll, Back };
    Kind kind = Kind::FingerDown;
    std::int64_t fingerId = 0;
    /// Pixels, as passed in; zero for CancelAll and Back.
    glm::vec2 position{0.f};
};

/// Touch input. Fingers are the one path: the platform shell feeds them here
/// (on desktop the mouse arrives as a finger), tests inject them directly.
/// Pointer events go out at once; the steering delta is summed over the
/// events before a frame, handed to swipe listeners after that frame's Update,
/// and cleared at the end of the frame.
class Input {
public:
    using PointerListener = std::function<void(const PointerEvent&)>;
    using SwipeListener = std::function<void(float deltaXPixels)>;
    using BackListener = std::function<void()>;
    using FeedListener = std::function<void(const InputFeed&)>;

    /// A finger touched the screen at `position` (pixels).
    static void fingerDown(std::int64_t fingerId, glm::vec2 position);
    /// A held finger moved to `position`; unknown fingers are ignored.
    static void fingerMove(std::int64_t fingerId, glm::vec2 position);
    /// A finger left the screen at `position`.
    static void fingerUp(std::int64_t fingerId, glm::vec2 position);
    /// Every held finger is dropped (focus lost, app paused): drags end, no click.
    static void cancelAll();
    /// The back input (Escape, Android back) was pressed.
    static void back();

    /// Horizontal movement in pixels of the steering finger (the oldest one
    /// held) in the events before this frame; positive to the right.
    static float swipeDeltaX();
    /// Whether back was pressed before this frame.
    static bool backPressed();
    /// Fingers held now.
    static int touchCount();
    /// Distance in pixels a finger must travel before its press becomes a drag (default 12).
    static float dragThreshold();
    static void setDragThreshold(float pixels);

    /// Listeners; each add returns an id for remove. Removing during a call is safe.
    static int addPointerListener(PointerListener listener);
    static void removePointerListener(int id);
    /// Called after Update in each frame whose events moved the steering finger.
    static int addSwipeListener(SwipeListener listener);
    static void removeSwipeListener(int id);
    static int addBackListener(BackListener listener);
    static void removeBackListener(int id);
    /// Hears each outside call of fingerDown, fingerMove, fingerUp, cancelAll and back before it is handled
    /// (not the ones Input makes itself), so a session can be recorded and fed in again exactly.
    static int addFeedListener(FeedListener listener);
    static void removeFeedListener(int id);

    /// Drops fingers, listeners and frame values (engine shutdown does this).
    static void reset();
};

}  // namespace engine
