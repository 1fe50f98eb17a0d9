/*
 * Show resets the clock and writes the score. LateUpdate then advances the clock, places the
 * figure and calls Look, which derives size and opacity from the elapsed time alone. When the time
 * is up the object switches itself off, and the next enable starts the cycle again.
 */
#include "game/world/PlayerScoreDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "game/flow/ScoreManager.h"
#include "game/world/PlayerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace {

// The first moment the figure pops in, the last part of its time it fades out.
constexpr float PopSeconds = 0.12f;
constexpr float FadeShare = 0.4f;

}  // namespace

void PlayerScoreDisplay::OnEnable() { Show(); }

void PlayerScoreDisplay::Show() {
    _shownFor = 0.f;
    _shownScore = ScoreManager::InLevelGain;
    // format_to_n adds no terminating zero, so the length is taken from the returned end. A 32-bit
    // number needs at most 11 characters and fits the 16.
    const auto written = fmt::format_to_n(_figure, sizeof _figure, "{0}", _shownScore);
    if (Text) Text->setText(std::string_view(_figure, static_cast<std::size_t>(written.out - _figure)));
    Look();
}

void PlayerScoreDisplay::LateUpdate() {
    // Another obstacle passed while the figure is up: the new score starts its rise again.
    if (ScoreManager::InLevelGain != _shownScore) Show();
    const float dt = engine::Time::deltaTime();
    _shownFor += dt;
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 up = camera ? camera->transform().up() : glm::vec3(0.f, 1.f, 0.f);
    // The floor prevents a division by zero when Seconds is 0.
    const float seconds = std::max(Seconds, 1e-4f);
    if (Player)
        transform().setPosition(Player->Position() + up * (Lift + Rise * std::min(_shownFor / seconds, 1.f)));
    else
        transform().translate(up * (Rise * dt / seconds));
    Look();
    if (_shownFor >= Seconds) gameObject().setActive(false);
}

void PlayerScoreDisplay::Look() {
    const float pop = engine::evaluateEase(engine::Ease::OutBack, std::clamp(_shownFor / PopSeconds, 0.f, 1.f));
    // Grows from 0.6 to 1; OutBack overshoots, so the figure is briefly larger than its final
    // size.
    transform().setLocalScale(glm::vec3(0.6f + 0.4f * pop));
    // With 0.6 s the fade starts at 0.36 s, and at 0.48 s the opacity is 0.5.
    const float fadeFrom = Seconds * (1.f - FadeShare);
    if (Text) Text->alpha = 1.f - std::clamp((_shownFor - fadeFrom) / std::max(Seconds - fadeFrom, 1e-4f), 0.f, 1.f);
}
