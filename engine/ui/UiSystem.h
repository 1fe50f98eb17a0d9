#pragma once

#include "engine/input/Input.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEvents.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Transform;

/// Drives the canvases: sizes the root canvases to the screen and runs the
/// layouts after LateUpdate, routes pointer events, builds the draw list and
/// hands it to the render backend over the cameras' picture.
///
/// Routing: the top-most raycast target under a pointer decides. Down and up
/// go to the nearest down/up handler at or above it; a click goes to the
/// nearest click handler when down and up land on the same handler without
/// a drag; a drag goes to the nearest drag handler above where it started.
/// Canvas groups that do not block raycasts let pointers through.
class UiSystem {
public:
    /// Screen size in pixels (the drawable); the renderer's overlay sets it
    /// each frame, tests and headless runs set it themselves.
    static void setScreenSize(glm::ivec2 pixels);
    static glm::ivec2 screenSize();

    /// Sizes root canvases and runs every layout group (also done each frame
    /// after LateUpdate).
    static void update();
    /// Builds the UI of the current state into `out`.
    static void buildDrawList(UiDrawList& out);
    /// Where the overlay draws; null draws nothing (headless). Not owned.
    static void setRenderBackend(UiRenderBackend* backend);
    static UiRenderBackend* renderBackend();

    /// The top-most graphic that takes pointers at a screen point (pixels, y up), or null.
    static Graphic* raycast(glm::vec2 screenPoint);
    /// Feeds one pointer event (the input listener calls this; y down as Input gives it).
    static void handlePointer(const PointerEvent& event);
    /// Hands a drag phase to the nearest drag handler strictly above `from`;
    /// false when there is none.
    enum class DragPhase { Begin, Move, End };
    static bool sendDragToParent(const Component& from, DragPhase phase, const UiPointerEvent& event);
    /// Screen point (y up) of an Input position (y down).
    static glm::vec2 toScreen(glm::vec2 inputPosition);

    /// The first enabled component at or above `object` that is a T.
    template <typename T>
    static T* findHandler(const GameObject& object);

    static void registerCanvas(Canvas& canvas);
    static void unregisterCanvas(Canvas& canvas);

private:
    static Component* handlerAbove(const GameObject& object, bool (*test)(Component*), bool includeSelf);
};

template <typename T>
T* UiSystem::findHandler(const GameObject& object) {
    Component* c = handlerAbove(
        object, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, true);
    return c ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
