/*
 * Runs one finish gate: Start writes its label and leaves it still or swinging, and the first hit
 * or pass shows the particles and reports the multiplier. A hit asks for the game to finish; a
 * pass does so only at the final gate.
 */
#include "game/world/FinishLineMultiplier.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <string_view>

void FinishLineMultiplier::Start() {
    if (_particleContainer) _particleContainer->setActive(false);
    _isPassed = false;
    if (_multiplierText) {
        // format_to_n cuts the label at 16 characters and adds no terminator, hence the explicit
        // length below.
        char text[16];
        const auto written = fmt::format_to_n(text, sizeof text, "x{0}", ScoreMultiplier);
        _multiplierText->setText(std::string_view(text, static_cast<std::size_t>(written.out - text)));
    }
    if (!_rotate) {
        if (_container) _container->transform().setLocalEulerAngles({0.f, 0.f, 45.f});
        return;
    }
    // A drawn angle of 40 gives a half of 20, so the gate swings between 20 and -20, starting from
    // a random side.
    const float half = engine::Random::range(_rotationAngleMin, _rotationAngleMax) * 0.5f;
    const float from = engine::Random::value() < 0.5f ? half : -half;
    _rotation = from;
    _swing = engine::Tween::to(
                 this, [this] { return _rotation; }, [this](float v) { _rotation = v; }, -from, _rotationDuration)
                 .setLoops(-1, engine::LoopType::Yoyo)
                 .setEase(engine::Ease::InOutSine)
                 .setDelay(engine::Random::range(0.f, 2.f))
                 .OnUpdate([this] {
                     if (_container) _container->transform().setLocalEulerAngles({0.f, 0.f, _rotation});
                 });
}

void FinishLineMultiplier::OnPlayerHit() { Reach(true); }

void FinishLineMultiplier::OnPlayerPass() { Reach(IsFinalMultiplier); }

void FinishLineMultiplier::Reach(bool finishGame) {
    if (_isPassed) return;
    // Set before the report, so a hit followed by a pass counts once.
    _isPassed = true;
    if (_particleContainer) _particleContainer->setActive(true);
    if (GameManager* game = GameManager::Instance()) game->PassMultiplier(ScoreMultiplier, finishGame);
}
