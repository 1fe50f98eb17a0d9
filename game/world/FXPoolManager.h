#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game/flow/SingletonMB.h"
#include "game/world/DeathFXPoolable.h"
#include "game/world/FXPoolable.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

/// Pools of the death, coin and multiplier effects of the game scene, so the
/// frequent effects are reused instead of made and destroyed.
class FXPoolManager : public Pelkin::Pattern::SingletonMB<FXPoolManager> {
public:
    /// Template of the ball's break-up effect.
    engine::Template<DeathFXPoolable> DeathFXTemplate;
    /// Template of the coin-collected sparkle.
    engine::Template<FXPoolable> CoinCollectedFXTemplate;
    /// Template of the finish-gate burst.
    engine::Template<FXPoolable> MultiplierFXTemplate;

    /// Plays the break-up effect at `position` (world), its up axis along `up`, dressed in `material`.
    void PlayDeathFX(glm::vec3 position, glm::vec3 up, const engine::MaterialPtr& material);
    /// Plays the coin sparkle at `position` (world), its up axis along `up`.
    void PlayCoinCollectedFX(glm::vec3 position, glm::vec3 up);
    /// Plays the finish-gate burst at `position` (world), its up axis along `up`.
    void PlayMultiplierFX(glm::vec3 position, glm::vec3 up);

    /// Puts a finished effect back at the end of its pool's queue; an effect of
    /// no pool gets an error line and is destroyed.
    void Recycle(FXPoolable& poolable);

    /// Idle death effects waiting in their queue.
    std::size_t IdleDeathFXCount() const { return _deathFXAvailableQueue.size(); }
    /// Idle coin effects waiting in their queue.
    std::size_t IdleCoinCollectedFXCount() const { return _coinCollectedFXAvailableQueue.size(); }
    /// Idle multiplier effects waiting in their queue.
    std::size_t IdleMultiplierFXCount() const { return _multiplierFXAvailableQueue.size(); }
    /// Death effects playing now.
    std::size_t PlayingDeathFXCount() const { return _deathFXAliveList.size(); }
    /// Coin effects playing now.
    std::size_t PlayingCoinCollectedFXCount() const { return _coinCollectedFXAliveList.size(); }
    /// Multiplier effects playing now.
    std::size_t PlayingMultiplierFXCount() const { return _multiplierFXAliveList.size(); }

private:
    // Vectors rather than deques: a deque cycling through its blocks allocates
    // in steady play, these stop growing once a pool has its size.
    template <typename T>
    using Queue = std::vector<engine::ObjectRef<T>>;

    template <typename T>
    T* Take(const engine::Template<T>& from, Queue<T>& available, Queue<T>& alive, glm::vec3 position, glm::vec3 up);
    template <typename T>
    static bool MoveBack(FXPoolable& poolable, Queue<T>& alive, Queue<T>& available);

    Queue<DeathFXPoolable> _deathFXAvailableQueue;
    Queue<DeathFXPoolable> _deathFXAliveList;
    Queue<FXPoolable> _coinCollectedFXAvailableQueue;
    Queue<FXPoolable> _coinCollectedFXAliveList;
    Queue<FXPoolable> _multiplierFXAvailableQueue;
    Queue<FXPoolable> _multiplierFXAliveList;
};
