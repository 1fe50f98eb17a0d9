/*
 * Turns a coin about the tube and, on touch, counts it, gives feedback and hides it. The effect
 * needs the position of Visual, but a coin without one still counts.
 */
#include "game/world/Coin.h"

#include "engine/core/Transform.h"
#include "game/flow/CurrencyManager.h"
#include "game/world/FXPoolManager.h"
#include "game/world/HapticManager.h"
#include "game/world/SoundManager.h"

#include <glm/geometric.hpp>

#include <climits>

void Coin::SetAngle(float angle) {
    if (Container) Container->transform().setEulerAngles({0.f, 0.f, angle});
}

void Coin::OnPlayerTouch() {
    // Stops at INT_MAX, since signed overflow is undefined.
    if (CurrencyManager::InLevelGain < INT_MAX) CurrencyManager::InLevelGain += 1;
    HapticManager::VibrateLight();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->soundCurrency, true, 1.f);
    if (!Visual) return;
    const glm::vec3 visual = Visual->transform().position();
    glm::vec3 dir{0.f};
    if (Container) {
        const glm::vec3 towardsAxis = Container->transform().position() - visual;
        // A coin on the axis has no direction to normalise, so dir stays zero and the sparkle
        // plays upright.
        if (glm::length(towardsAxis) > 1e-5f) dir = glm::normalize(towardsAxis);
    }
    if (FXPoolManager* fx = FXPoolManager::Instance()) fx->PlayCoinCollectedFX(visual + dir, dir);
    Visual->setActive(false);
}
