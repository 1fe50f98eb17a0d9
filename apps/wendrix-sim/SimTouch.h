#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
struct EdgeInsets;
}  // namespace engine

/// Finds the controls a tester names and checks what a finger at their centre would press, with the UI's own
/// hit test, so a script fails the way a player would be stuck: the control is absent, hidden, covered by
/// something else or switched off.
namespace SimTouch {

/// A named object and the centre of its rectangle in engine::Input pixels (y down).
struct Target {
    engine::GameObject* object = nullptr;
    glm::vec2 inputPoint{0.f};
    /// Empty when the object was found (Locate) or would be pressed by a tap (CheckTap); else why not.
    std::string problem;
};

/// Resolves "Name", a path suffix "Parent/Name" and "Name#2" (the second active match) to an object active in
/// the hierarchy; the first active match when several share the name.
Target Locate(const std::string& wanted);
/// Locate, then what a tap at the centre would reach: an ad or privacy screen over the game, another control
/// on top, nothing that takes taps, or a control that is not interactable all count as problems.
Target CheckTap(const std::string& wanted);
/// Every control a player could press now (active, interactable, visible, not scrolled out of its mask) that
/// reaches outside the window, into the banner's strip or into the platform's `insets`, or that a finger on it
/// would not press (another element on top): one line per fault, empty when the screen is sound.
std::vector<std::string> CheckLayout(const engine::EdgeInsets& insets);
/// "Root/Parent/Name" of an object.
std::string PathOf(const engine::GameObject& object);

}  // namespace SimTouch
