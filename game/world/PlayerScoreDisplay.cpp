#include "game/world/PlayerScoreDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void PlayerScoreDisplay::OnEnable() { _shownFor = 0.f; }

void PlayerScoreDisplay::Update() {
    const float dt = engine::Time::deltaTime();
    _shownFor += dt;
    transform().translate({0.f, Rise * dt / Seconds, 0.f});
    if (_shownFor >= Seconds) gameObject().setActive(false);
}
