/*
 * Lends out effects and takes them back. A play call takes the longest-idle effect from its pool,
 * or builds one when none is left, lists it as alive, places it and starts it. Recycle later finds
 * the effect in that alive list and queues it again.
 */
#include "game/world/FXPoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {

// The rotation that turns the world up axis onto `up`; a zero vector leaves
// the effect upright.
glm::quat upTo(glm::vec3 up) {
    const float length = glm::length(up);
    if (!(length > 1e-6f)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 to = up / length;
    const float d = to.y;
    // Straight down, both 1 + d and the axis vanish and leave nothing to normalise, so a half turn
    // about x is used.
    if (d < -0.999999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.f, 0.f, 0.f));
    const glm::vec3 axis = glm::cross(glm::vec3(0.f, 1.f, 0.f), to);
    // One plus the cosine and the cross product, once normalised, form the half-angle quaternion
    // without trigonometry: up (1, 0, 0) gives d 0 and axis (0, 0, -1), a quarter turn about -z.
    return glm::normalize(glm::quat(1.f + d, axis.x, axis.y, axis.z));
}

}  // namespace

template <typename T>
T* FXPoolManager::Take(const engine::Template<T>& from, Queue<T>& available, Queue<T>& alive, glm::vec3 position,
                       glm::vec3 up) {
    T* effect = nullptr;
    while (!effect && !available.empty()) {
        effect = available.front().get();  // an effect destroyed meanwhile is simply dropped
        available.erase(available.begin());
    }
    if (!effect) effect = engine::Instantiate(from, &transform());
    if (!effect) return nullptr;
    // Listed before it plays, because Recycle takes back only effects found in an alive list.
    alive.push_back(effect);
    engine::Transform& t = effect->transform();
    // The parent is settled first, so the position and rotation set below are the final ones.
    if (t.parent() != &transform()) t.setParent(&transform());
    t.setPosition(position);
    t.setRotation(upTo(up));
    return effect;
}

void FXPoolManager::PlayDeathFX(glm::vec3 position, glm::vec3 up, const engine::MaterialPtr& material) {
    if (DeathFXPoolable* effect = Take(DeathFXTemplate, _deathFXAvailableQueue, _deathFXAliveList, position, up)) {
        effect->SetMaterial(material);
        effect->Play();
    }
}

void FXPoolManager::PlayCoinCollectedFX(glm::vec3 position, glm::vec3 up) {
    if (FXPoolable* effect =
            Take(CoinCollectedFXTemplate, _coinCollectedFXAvailableQueue, _coinCollectedFXAliveList, position, up))
        effect->Play();
}

void FXPoolManager::PlayMultiplierFX(glm::vec3 position, glm::vec3 up) {
    if (FXPoolable* effect =
            Take(MultiplierFXTemplate, _multiplierFXAvailableQueue, _multiplierFXAliveList, position, up))
        effect->Play();
}

template <typename T>
bool FXPoolManager::MoveBack(FXPoolable& poolable, Queue<T>& alive, Queue<T>& available) {
    const auto it = std::find_if(alive.begin(), alive.end(),
                                 [&](const engine::ObjectRef<T>& ref) { return ref.get() == &poolable; });
    // Not of this pool; false lets Recycle try the next one.
    if (it == alive.end()) return false;
    available.push_back(*it);
    alive.erase(it);
    return true;
}

void FXPoolManager::Recycle(FXPoolable& poolable) {
    if (MoveBack(poolable, _deathFXAliveList, _deathFXAvailableQueue)) return;
    if (MoveBack(poolable, _coinCollectedFXAliveList, _coinCollectedFXAvailableQueue)) return;
    if (MoveBack(poolable, _multiplierFXAliveList, _multiplierFXAvailableQueue)) return;
    // An effect already returned is in no alive list either, so a second Recycle without a new
    // play ends here and destroys it.
    engine::Log::error("Trying to recycle an unknown FXPoolable '{0}', destroying it instead",
                       poolable.gameObject().name());
    engine::Destroy(poolable.gameObject());
}
