#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Component;

/// A pointer event as the UI hands it on. Positions are screen pixels with
/// the origin bottom left and y up, the space of canvas world coordinates.
struct UiPointerEvent {
    std::int64_t pointerId = 0;
    glm::vec2 position{0.f};
    /// Movement since the previous drag event, zero otherwise.
    glm::vec2 delta{0.f};
    glm::vec2 pressPosition{0.f};
};

// A component receives pointer events by also deriving from these. The
// nearest object at or above the hit graphic that handles an event gets it.

/// The pointer went down on it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const UiPointerEvent& e) = 0;
};

/// The pointer that went down on it was released (anywhere).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const UiPointerEvent& e) = 0;
};

/// Down and up on it without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const UiPointerEvent& e) = 0;
};

/// Receives the drags that start on it or on anything below it.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const UiPointerEvent& e) = 0;
    virtual void onDrag(const UiPointerEvent& e) = 0;
    virtual void onEndDrag(const UiPointerEvent& e) = 0;
};

}  // namespace engine
