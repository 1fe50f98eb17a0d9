/*
 * Builds ready-made tweens for a Transform's position, scale and rotation. Each function pairs a
 * getter with a setter for one property and passes them to Tween::to, rotate, punch or shake, with
 * the Transform as the tween's target. No motion is computed here; the lambdas read and write the
 * Transform whenever the tween calls them. They hold its bare address, so it must still exist at
 * each call.
 */
#include "engine/tween/TransformTweens.h"

namespace engine {
namespace {

// Getter/setter pairs capture only the transform pointer, so they sit inside
// the pooled tween without a heap allocation.
auto positionGet(Transform* t) {
    // The pointer is captured by value, since a reference to the parameter t would dangle once
    // this function returns.
    return [t] { return t->position(); };
}
auto positionSet(Transform* t) {
    return [t](glm::vec3 v) { t->setPosition(v); };
}
auto localPositionGet(Transform* t) {
    return [t] { return t->localPosition(); };
}
auto localPositionSet(Transform* t) {
    return [t](glm::vec3 v) { t->setLocalPosition(v); };
}
auto localScaleGet(Transform* t) {
    return [t] { return t->localScale(); };
}
auto localScaleSet(Transform* t) {
    return [t](glm::vec3 v) { t->setLocalScale(v); };
}
auto localEulerGet(Transform* t) {
    return [t] { return t->localEulerAngles(); };
}
auto localEulerSet(Transform* t) {
    return [t](glm::vec3 v) { t->setLocalEulerAngles(v); };
}

// Tweens one component of the world position, with Axis 0, 1 or 2 as the index into the vector.
// The tween itself handles a single float.
template <int Axis>
Tween worldAxis(Transform& t, float end, float duration) {
    // Capturing the reference t by value would mean a copy of the Transform, and the tween would
    // then move that copy. The pointer keeps it on the caller's object.
    Transform* p = &t;
    return Tween::to(
        &t, [p] { return p->position()[Axis]; },
        [p](float v) {
            // The position is read afresh on each write, so the other two axes keep what was set
            // meanwhile. An X tween and a Y tween can therefore run together; with a position
            // saved at the start, each would undo the other.
            glm::vec3 position = p->position();
            position[Axis] = v;
            p->setPosition(position);
        },
        end, duration);
}

// The same read, change and write as worldAxis(), on the local position.
template <int Axis>
Tween localAxis(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Tween::to(
        &t, [p] { return p->localPosition()[Axis]; },
        [p](float v) {
            glm::vec3 position = p->localPosition();
            position[Axis] = v;
            p->setLocalPosition(position);
        },
        end, duration);
}

}  // namespace

// Writes all three components on each step, so it overrides a single-axis tween running on the
// same Transform. Use the X, Y or Z forms to combine motions.
Tween tweenPosition(Transform& t, glm::vec3 end, float duration) {
    return Tween::to(&t, positionGet(&t), positionSet(&t), end, duration);
}
Tween tweenPositionX(Transform& t, float end, float duration) { return worldAxis<0>(t, end, duration); }
Tween tweenPositionY(Transform& t, float end, float duration) { return worldAxis<1>(t, end, duration); }
Tween tweenPositionZ(Transform& t, float end, float duration) { return worldAxis<2>(t, end, duration); }

Tween tweenLocalPosition(Transform& t, glm::vec3 end, float duration) {
    return Tween::to(&t, localPositionGet(&t), localPositionSet(&t), end, duration);
}
Tween tweenLocalPositionX(Transform& t, float end, float duration) { return localAxis<0>(t, end, duration); }
Tween tweenLocalPositionY(Transform& t, float end, float duration) { return localAxis<1>(t, end, duration); }
Tween tweenLocalPositionZ(Transform& t, float end, float duration) { return localAxis<2>(t, end, duration); }

Tween tweenLocalScale(Transform& t, glm::vec3 end, float duration) {
    return Tween::to(&t, localScaleGet(&t), localScaleSet(&t), end, duration);
}
// Uses the one number for all three axes: an end of 2 becomes (2, 2, 2), so an uneven scale ends
// up even.
Tween tweenLocalScale(Transform& t, float end, float duration) { return tweenLocalScale(t, glm::vec3(end), duration); }

// The end is a set of Euler angles, and mode goes to Tween::rotate unchanged. This form works on
// the world angles, tweenLocalRotation() on the local ones.
Tween tweenRotation(Transform& t, glm::vec3 end, float duration, RotateMode mode) {
    Transform* p = &t;
    return Tween::rotate(
        &t, [p] { return p->eulerAngles(); }, [p](glm::vec3 v) { p->setEulerAngles(v); }, end, duration, mode);
}

Tween tweenLocalRotation(Transform& t, glm::vec3 end, float duration, RotateMode mode) {
    return Tween::rotate(&t, localEulerGet(&t), localEulerSet(&t), end, duration, mode);
}

// Works on the quaternion itself through Tween::to, so no Euler angles are involved and there is
// no RotateMode to choose.
Tween tweenLocalRotation(Transform& t, glm::quat end, float duration) {
    Transform* p = &t;
    return Tween::to(
        &t, [p] { return p->localRotation(); }, [p](glm::quat q) { p->setLocalRotation(q); }, end, duration);
}

// punch is an offset from the current local position, not a place to end at: the path built for it
// finishes on a zero offset. Unlike tweenPosition(), punches and shakes of position act in local
// space.
Tween punchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    return Tween::punch(&t, localPositionGet(&t), localPositionSet(&t), punch, duration, vibrato, elasticity, snapping);
}

Tween punchScale(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Tween::punch(&t, localScaleGet(&t), localScaleSet(&t), punch, duration, vibrato, elasticity);
}

Tween punchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Tween::punch(&t, localEulerGet(&t), localEulerSet(&t), punch, duration, vibrato, elasticity);
}

Tween shakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return Tween::shake(&t, localPositionGet(&t), localPositionSet(&t), duration, strength, vibrato, randomness,
                        snapping, fadeOut);
}

// Takes one strength for the whole shake, where the vector form above gives one for each axis. The
// argument's type selects the matching Tween::shake overload.
Tween shakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return Tween::shake(&t, localPositionGet(&t), localPositionSet(&t), duration, strength, vibrato, randomness,
                        snapping, fadeOut);
}

// The literal false is the snapping argument and must stay. Both it and fadeOut are bool, so
// without it fadeOut would silently be taken as snapping.
Tween shakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Tween::shake(&t, localEulerGet(&t), localEulerSet(&t), duration, strength, vibrato, randomness, false,
                        fadeOut);
}

}  // namespace engine
