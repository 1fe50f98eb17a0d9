/*
 * Sets up a canvas for a given window size and feeds touches to the input system as if a finger
 * had made them. makeCanvas comes before any touch, because the conversion of touch points depends
 * on the current screen height. Pressing, moving, lifting and tapping run no frame themselves, so
 * a test steps the engine when it wants them handled; drag does its own stepping.
 */
#pragma once

#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/glm.hpp>

/// A screen canvas at a chosen window size, with helpers to place rectangles
/// and to touch the screen in canvas world coordinates (pixels, y up).
class UiTest : public EngineTest {
protected:
    // The window size is set before the canvas exists, and one update runs at the end so that the
    // canvas has been laid out when the caller adds to it.
    engine::Canvas& makeCanvas(glm::ivec2 screen, int sortOrder = 0) {
        engine::UiSystem::setScreenSize(screen);
        engine::RectTransform& r = engine::RectTransform::create("Canvas");
        engine::Canvas& c = r.gameObject().addComponent<engine::Canvas>();
        c.sortOrder = sortOrder;
        engine::UiSystem::update();
        return c;
    }

    static engine::RectTransform& place(const char* name, engine::Transform& parent, glm::vec2 anchorMin,
                                        glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
        engine::RectTransform& r = engine::RectTransform::create(name, &parent);
        r.setAnchors(anchorMin, anchorMax);
        r.setPivot(pivot);
        r.setSizeDelta(sizeDelta);
        r.setAnchoredPosition(position);
        return r;
    }

    /// A centred box with a plain image (a raycast target).
    static engine::Image& box(const char* name, engine::Transform& parent, glm::vec2 position, glm::vec2 size) {
        // With both anchors at the parent's centre, the position is an offset from that centre and
        // the size delta is the full size.
        engine::RectTransform& r =
            place(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
        return r.gameObject().addComponent<engine::Image>();
    }

    // Input counts y down from the top: in a window 1920 high, world y 760 becomes 1160.
    static glm::vec2 inputPoint(glm::vec2 world) {
        return {world.x, static_cast<float>(engine::UiSystem::screenSize().y) - world.y};
    }
    static void down(glm::vec2 world, std::int64_t finger = 1) { engine::Input::fingerDown(finger, inputPoint(world)); }
    static void move(glm::vec2 world, std::int64_t finger = 1) { engine::Input::fingerMove(finger, inputPoint(world)); }
    static void up(glm::vec2 world, std::int64_t finger = 1) { engine::Input::fingerUp(finger, inputPoint(world)); }
    static void tap(glm::vec2 world) {
        down(world);
        up(world);
    }
    /// A drag in `steps` moves with one frame after each.
    void drag(glm::vec2 from, glm::vec2 to, int steps = 5, float dt = 1.f / 60.f) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            // From y 760 to 1400 in five steps this gives 888, 1016, 1144, 1272 and 1400. The last
            // move already reaches the end, so lifting the finger there adds no travel.
            move(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            // The frame time sets the speed of the drag as well: 50 pixels per frame at 1/60 s is
            // 3000 pixels a second.
            step(1, dt);
        }
        up(to);
    }
};
