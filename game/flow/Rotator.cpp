/*
 * Start overwrites all three local angles, zeroing x and z; Update then adds a turn scaled by
 * frame time while Rotate is on.
 */
#include "game/flow/Rotator.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotator::Start() {
    const float y = StartWithRandomRotationOnY ? engine::Random::range(0.f, 360.f) : 0.f;
    transform().setLocalEulerAngles({0.f, y, 0.f});
}

void Rotator::Update() {
    if (Rotate) transform().rotate(Rotation * engine::Time::deltaTime());
}
