#include "game/chestroom/CoinBalance.h"

#include "engine/tween/TransformTweens.h"
#include "game/flow/CurrencyManager.h"

#include <fmt/format.h>

#include <cmath>

namespace Pelkin::Meta::RVModules {

void CoinBalance::OnEnable() { Snap(); }

void CoinBalance::OnDisable() {
    _count.kill();
    _punch.kill(true);
}

void CoinBalance::Snap() {
    _count.kill();
    _target = CurrencyManager::Amount;
    _value = static_cast<float>(_target);
    Write(_target);
}

void CoinBalance::Update() {
    if (CurrencyManager::Amount == _target) return;
    _target = CurrencyManager::Amount;
    // A new count goes on from the number shown, so two rewards close together add up smoothly.
    _count.kill();
    _count = engine::Tween::to(
                 this, [this] { return _value; }, [this](float v) { SetValue(v); }, static_cast<float>(_target),
                 countSeconds)
                 .setEase(engine::Ease::OutQuad)
                 .setUnscaledTime();
    if (engine::Transform* t = icon.get()) {
        _punch.kill(true);
        t->setLocalScale(glm::vec3(1.f));
        _punch = engine::punchScale(*t, glm::vec3(0.3f), 0.35f, 8, 1.f).setUnscaledTime();
    }
}

void CoinBalance::SetValue(float value) {
    _value = value;
    // Rounded towards the old number, so the label never shows more (or less) than has arrived.
    const bool rising = static_cast<float>(_target) >= value;
    Write(static_cast<int>(rising ? std::floor(value + 1e-3f) : std::ceil(value - 1e-3f)));
}

void CoinBalance::Write(int value) {
    if (value == _shown) return;
    _shown = value;
    engine::Label* l = label.get();
    if (!l) return;
    // Formatted into a stack buffer: a count allocates nothing per frame.
    char text[16];
    const auto end = fmt::format_to_n(text, sizeof text - 1, "{}", value);
    *end.out = '\0';
    l->setText(text);
}

}  // namespace Pelkin::Meta::RVModules
