#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// Shortcuts for a Transform's position, rotation and scale. Each is a value
// tween bound to the transform (destroying its object kills the tween) and
// reads the current value when it starts. Angles are degrees.

/// Moves the world position to `end`.
Tween tweenPosition(Transform& t, glm::vec3 end, float duration);
/// Moves one axis of the world position (the other axes follow whatever else moves them).
Tween tweenPositionX(Transform& t, float end, float duration);
/// Moves the world y only.
Tween tweenPositionY(Transform& t, float end, float duration);
/// Moves the world z only.
Tween tweenPositionZ(Transform& t, float end, float duration);
/// Moves the local position to `end`.
Tween tweenLocalPosition(Transform& t, glm::vec3 end, float duration);
/// Moves one axis of the local position.
Tween tweenLocalPositionX(Transform& t, float end, float duration);
/// Moves the local y only (a cube sliding out of the wall).
Tween tweenLocalPositionY(Transform& t, float end, float duration);
/// Moves the local z only.
Tween tweenLocalPositionZ(Transform& t, float end, float duration);
/// Scales the local scale to `end`.
Tween tweenLocalScale(Transform& t, glm::vec3 end, float duration);
/// Scales every axis of the local scale to `end`.
Tween tweenLocalScale(Transform& t, float end, float duration);
/// Turns the world rotation to Euler angles `end` (z, x, y order), each axis by `mode`.
Tween tweenRotation(Transform& t, glm::vec3 end, float duration, RotateMode mode = RotateMode::Shortest);
/// Turns the local rotation to Euler angles `end`, each axis by `mode`.
Tween tweenLocalRotation(Transform& t, glm::vec3 end, float duration, RotateMode mode = RotateMode::Shortest);
/// Turns the local rotation to `end` along the shorter arc (spherical interpolation).
Tween tweenLocalRotation(Transform& t, glm::quat end, float duration);

/// Punches the local position by `punch` and back (see Tween::punch).
Tween punchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f,
                    bool snapping = false);
/// Punches the local scale by `punch` and back.
Tween punchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
/// Punches the local Euler angles by `punch` degrees and back.
Tween punchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
/// Shakes the local position (see Tween::shake).
Tween shakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.f,
                    bool snapping = false, bool fadeOut = true);
/// Shakes the local position with one strength for every direction.
Tween shakePosition(Transform& t, float duration, float strength = 1.f, int vibrato = 10, float randomness = 90.f,
                    bool snapping = false, bool fadeOut = true);
/// Shakes the local Euler angles by up to `strength` degrees.
Tween shakeRotation(Transform& t, float duration, glm::vec3 strength = glm::vec3(90.f), int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

}  // namespace engine
